// Starting a child process and waiting for it, shared by the interpreter, program and drive
// runs of HostOs.
//
// Every child runs in a process group of its own, so that the whole of it (an interpreter and
// the FORMAT it started) can be signalled at once, and none of it outlives the program: when
// the child ends, whatever of its group is still there is ended too; when the program is told
// to end while a child runs, the group is told first (see offerSignal).
#pragma once

namespace host {

class ChildTerminal;

struct SpawnOptions {
    // All three standard descriptors on /dev/null; otherwise the child inherits 0, 1 and 2.
    bool quiet = false;
    // With quiet: standard output to this descriptor instead (a query whose answer is read).
    int output = -1;
    // The child becomes the terminal's foreground job while it runs, as under a shell: Ctrl-C,
    // Ctrl-\ and Ctrl-Z reach it alone. Only where the program itself is the foreground job.
    bool foreground = false;
    // The terminal around the program: told when a foreground child was stopped, and restored
    // before the program ends by a signal that was passed on to the child.
    ChildTerminal* terminal = nullptr;
    // Milliseconds after which the child is taken as hung, killed and reaped; 0: no limit.
    int timeoutMs = 0;
};

// What spawnAndWait returns besides an exit status.
inline constexpr int notStarted = -1;
inline constexpr int timedOut = -2;

// Runs argv[0] (a path, not searched along PATH) with argv, which ends with nullptr.
// Returns the exit status 0..255, 128+N when signal N killed it, notStarted, or timedOut.
int spawnAndWait(const char* const* argv, const SpawnOptions& options);

// For the terminal's signal handlers (async-signal-safe). A signal that ends the program
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT) while a child runs is passed on to the child's group and
// true returned: the program then gives the group a short time, kills what is left of it,
// restores the terminal and dies of the signal. For any other signal the group is killed
// at once and false returned. False as well when no child runs.
bool offerSignal(int signal);

}  // namespace host
