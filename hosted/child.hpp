// Starting a child process: the one place where a hosted program of the project forks and
// execs. The program is named by its path (nothing is searched, nothing reaches a shell), and
// the child sees none of our descriptors beyond the three it is given: the terminal glue's own
// descriptors, a pipe or a floppy image must never leak into FORMAT.
//
// Waiting for the child, and what happens to it when a signal comes, is the caller's: the
// edition, the interpreter and the launcher each have their own rules for that.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <initializer_list>

namespace hosted {

constexpr int kPassedAt = 3;

// A signal set from a list (sigemptyset and sigaddset in one).
sigset_t signalSet(std::initializer_list<int> signals);
// Every signal that has a handler to give back (all but SIGKILL and SIGSTOP).
sigset_t everySignal();
// Puts back the signal's default action and unblocks it, so that a raise() that follows does
// what the signal does to a program of its own (ends it, stops it). Async-signal-safe.
void toDefault(int signal);

struct ChildStart {
    const char* path = nullptr;
    const char* const* argv = nullptr;  // ends with nullptr; argv[0] as the child shall see it
    char* const* env = nullptr;         // nullptr: this process's environment
    int cwd = -1;                       // a directory descriptor to start in; -1: ours

    // Its standard input, output and error; -1: ours.
    int in = -1;
    int out = -1;
    int err = -1;
    // One more descriptor the child gets, always as its descriptor 3 (kPassedAt), for a tool
    // told to open /proc/self/fd/3: it then opens exactly the file we opened and checked,
    // whatever its name spells or has come to name since; -1: none.
    int passed = -1;

    // A process group of its own, led by the child, so that all it starts can be signalled at
    // once.
    bool ownGroup = false;
    // A terminal (descriptor) whose foreground the child takes before it runs a line of its
    // own, as a shell's job does: it never finds itself a background job reading it. Implies
    // ownGroup; -1: none.
    int terminal = -1;
    // Sent to the child by the kernel when this process dies, however it dies; 0: none. Should
    // this process be gone before the child has set it, the child does not run.
    int parentDeathSignal = 0;

    // The signals the child gets the default action of where we ignore them. Our handlers it
    // never keeps: they are undone before a signal can reach one in the child.
    sigset_t defaults = signalSet({});
    // The signals blocked in the child; nullptr: those blocked by the caller at the call.
    const sigset_t* mask = nullptr;
};

// Starts the child and returns its pid once it runs the program (exec done), or -1 with errno
// set (from the child's failed chdir or exec, or from fork) when it does not: such a child is
// reaped here, and a terminal it took is given back to our group. Every signal is held back in
// the caller for the fork itself. inChild, where given, tells a failure of the child (the
// program cannot be run) from one before there was a child (no process to be had).
pid_t startChild(const ChildStart& start, bool* inChild = nullptr);

// Makes group the foreground job of the terminal fd, from a background job too (where that
// would raise SIGTTOU, it is held back). Async-signal-safe; nothing for fd -1.
void giveTerminal(int fd, pid_t group);

}  // namespace hosted
