/*
 * Runs a program or a few console steps against the in-memory terminal and operating system. Each
 * public overload wraps its call in a lambda for guarded(), which stores the outcome and exit
 * code.
 */
#include "platform/memory/rig.hpp"

namespace mem {

// The terminal is declared first in the class, so it exists before the members that are built over
// it.
MemoryRig::MemoryRig() : os_(terminal_), console_(terminal_), services_(os_) {}

// Exceptions of other types pass through to the test, leaving outcome_ and exitCode_ as they were.
int MemoryRig::guarded(const std::function<int()>& body) {
    try {
        exitCode_ = body();
        outcome_ = Outcome::Returned;
    } catch (const ProgramEnd& end) {
        end_ = end;
        exitCode_ = end.exitCode;
        outcome_ = Outcome::Terminated;
    } catch (const EndOfInput&) {
        exitCode_ = 1;
        outcome_ = Outcome::EndOfInput;
    }
    return exitCode_;
}

int MemoryRig::run(const std::function<uint8_t(con::Console&)>& program) {
    return guarded([&] { return static_cast<int>(program(console_)); });
}

int MemoryRig::run(const std::function<uint8_t(con::Console&, sys::Services&)>& program) {
    return guarded([&] { return static_cast<int>(program(console_, services_)); });
}

int MemoryRig::perform(const std::function<void(con::Console&)>& steps) {
    return guarded([&] {
        steps(console_);
        return 0;
    });
}

int MemoryRig::perform(const std::function<void(con::Console&, sys::Services&)>& steps) {
    return guarded([&] {
        steps(console_, services_);
        return 0;
    });
}

}  // namespace mem
