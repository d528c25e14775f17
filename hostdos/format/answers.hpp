// FORMAT's questions read their answers from standard input a byte at a time, so an answer
// file serves exactly the lines asked for; at its end each question takes its default.
#pragma once
#include <string>

namespace hostdos {

// One line without its CR LF; false at the end of input (line is then empty).
bool readAnswer(std::string& line);

// Y or N: anything else asks again; the end of input answers N.
bool askYesNo(const std::string& question);

}  // namespace hostdos
