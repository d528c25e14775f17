// FORMAT's questions read their answers from standard input a byte at a time, so an answer
// file serves exactly the lines asked for; at its end each question takes its default. An
// answer is at most a DOS input line long; the rest of a longer line is dropped unread.
#pragma once
#include <string>

namespace hostdos {

// The longest answer DOS takes from a line (its buffered input holds 127 characters).
constexpr size_t kAnswerLine = 127;

// One line without its CR LF, at most kAnswerLine characters; false at the end of input
// (line is then empty).
bool readAnswer(std::string& line);

// DOS's volume label question, asked until the answer is a label DOS takes; empty for none
// (ENTER, the end of input, or a label this host cannot write as typed).
std::string askVolumeLabel();

// Y or N: anything else asks again; the end of input answers N.
bool askYesNo(const std::string& question);

}  // namespace hostdos
