// The launcher's command line: one table of its options, from which --help is printed and
// against which its manual page is tested, and the parser that reads it.
#pragma once
#include <string>
#include <string_view>

namespace launch {

struct Options {
    std::string work, mtoolsrc, programs, driveA, driveB, edition;
    bool listDrives = false, showLog = false, help = false;
};

struct OptionRow {
    const char* name;             // "--work"
    const char* alias;            // "-h", or null
    const char* argument;         // "DIR" for an option with a value, else null
    const char* what;             // what the value is, for messages: "a folder"
    std::string Options::*value;  // where the value goes, for an option with one
    bool Options::*flag;          // what it sets, for an option without
    const char* help;             // its lines in --help, '\n' between them
};

// Every option, in the order --help shows them.
const OptionRow* optionTable(size_t& count);

// --help's text: the synopsis, what the launcher sets up, every row of the table.
std::string helpText();

// Reads the command line. Empty when it is sound; else why not (a wrong command line). With
// no edition and no option that needs none, o.edition stays empty; an edition already set
// in o (the name the launcher was started by) takes the place of one on the command line.
// Values are taken as typed: a relative path means what it means in the current folder.
std::string parseOptions(int argc, const char* const* argv, Options& o);

}  // namespace launch
