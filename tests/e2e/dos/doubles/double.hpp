#pragma once

// Where a double keeps its record. log: one line per run, "tail=[...] in=XXXX out=XXXX
// [stdin=[hex bytes]] rc=N" (in/out: the IOCTL device words of handles 0 and 1); screens:
// one frame per run; codes: a queue of exit codes ("4 0"), 0 when empty or missing.
struct DoubleFiles {
    const char* log;
    const char* screens;
    const char* codes;
    const char* says;    // the line it prints on standard output
    bool readsAnswers;   // FORMAT reads its answers from standard input
    bool runsDir;        // the interpreter runs "DIR X:..." itself (DOSBox's DIR lacks /A)
};

int runDouble(const DoubleFiles& files);

// "DIR X:..." after " /C ": lists every file of drive X, hidden ones too, as DIR /W/A would.
bool listDirectory();
