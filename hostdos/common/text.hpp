// Small text helpers shared by the interpreter and FORMAT: DOS compares names without regard
// to case, and both programs print numbers and messages the DOS way.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "hosted/write.hpp"

namespace hostdos {

bool equalNoCase(std::string_view a, std::string_view b);
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// Splits at blanks and tabs; double quotes group a word and are removed.
std::vector<std::string> splitWords(std::string_view s);

// 1457664 -> "1,457,664", as DOS writes byte counts.
std::string groupDigits(unsigned long long n);

// Text from a medium (or from a program reading one) made safe to show: printable ASCII,
// line feeds and well-formed UTF-8 letters pass; every other byte, and every character that
// would steer the terminal (C0 and C1 controls, DEL, the invisible format characters such as
// the direction overrides), becomes one '?', so no such text can act on the terminal.
std::string printable(std::string_view bytes);
constexpr char kStandIn = '?';

// The first line of a file, without its line end; empty when the file cannot be read. For
// the one-value files of sysfs and procfs, which the launcher and FORMAT both read.
std::string firstLine(const std::string& file);

// Writes all of s to a descriptor, retrying short writes.
using hosted::writeAll;
inline void say(std::string_view s) { writeAll(1, s); }

}  // namespace hostdos
