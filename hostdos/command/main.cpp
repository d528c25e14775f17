// The command interpreter named by COMSPEC on the host: "command /C line". It does what the
// programs ask of COMMAND.COM and nothing more, and never hands a line to a shell.
#include "hostdos/command/interp.hpp"
#include "hostdos/common/text.hpp"

#include <string>

int main(int argc, char** argv) {
    using namespace hostdos;
    startInterpreter();
    if (argc < 2) {
        say("Usage: command /C line   (runs one command line; there is no interactive mode)\n");
        return 1;
    }
    std::string first = argv[1];
    std::string line;
    if (equalNoCase(first.substr(0, 2), "/C")) {
        line = first.substr(2);  // "/Cformat a:" glued, as DOS also takes it
    } else {
        say("Usage: command /C line   (runs one command line; there is no interactive mode)\n");
        return 1;
    }
    // The line normally arrives as one argument; pieces are joined as DOS would see the tail.
    for (int i = 2; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    return runLine(line);
}
