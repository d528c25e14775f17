// Everything a screen test needs in one object: the memory terminal and OS, a console over
// them, the command and drive services over the OS, and a run that turns every way the
// program can end into an exit code.
//
//   mem::MemoryRig rig;
//   rig.os().setEnvironment("COMSPEC", "C:\\COMMAND.COM").exitCodes({0, 4});
//   rig.os().driveAnswers({true, false});
//   rig.keys("D2\r").key('x').typedDuringCommand("y").key(con::keyEsc);
//   int code = rig.run([&](con::Console& c, sys::Services& s) { return engine::runEdition(c, s, tolmera); });
//   EXPECT_SCREEN(rig.screenAtRead(2), R"(
//   ...picture of the 25 rows...)");
//
// Snapshot numbers are 1-based and counted per moment (reads, commands, pauses, queries).
#pragma once
#include <stdint.h>

#include <functional>
#include <optional>

#include "console/console.hpp"
#include "platform/memory/os.hpp"
#include "platform/memory/snapshot.hpp"
#include "platform/memory/terminal.hpp"
#include "system/services.hpp"

namespace mem {

enum class Outcome : uint8_t {
    NotRun,
    Returned,    // the function returned; the exit code is its result
    Terminated,  // terminate() was called (ProgramEnd)
    EndOfInput,  // a key read found nothing to deliver: exit code 1
};

class MemoryRig {
public:
    MemoryRig();
    MemoryRig(const MemoryRig&) = delete;
    MemoryRig& operator=(const MemoryRig&) = delete;

    MemoryTerminal& terminal() { return terminal_; }
    const MemoryTerminal& terminal() const { return terminal_; }
    MemoryOs& os() { return os_; }
    const MemoryOs& os() const { return os_; }
    con::Console& console() { return console_; }
    // Constructed over os(); linking the test against system_portable is the test's matter.
    sys::Services& services() { return services_; }

    // The key script (see MemoryTerminal), chainable: rig.keys("D3\r").key(con::keyEsc).
    MemoryRig& keys(std::string_view typed) { terminal_.keys(typed); return *this; }
    MemoryRig& keys(std::initializer_list<con::Key> codes) { terminal_.keys(codes); return *this; }
    MemoryRig& key(con::Key code) { terminal_.key(code); return *this; }
    MemoryRig& typedDuringCommand(std::string_view typed) { terminal_.typedDuringCommand(typed); return *this; }
    MemoryRig& typedDuringCommand(std::initializer_list<con::Key> c) { terminal_.typedDuringCommand(c); return *this; }
    MemoryRig& typedDuringPause(std::string_view typed) { terminal_.typedDuringPause(typed); return *this; }
    MemoryRig& typedDuringPause(std::initializer_list<con::Key> c) { terminal_.typedDuringPause(c); return *this; }
    MemoryRig& typeAhead(std::string_view typed) { terminal_.typeAhead(typed); return *this; }

    // Runs the program; returns its exit code (1 at the end of input, the code of terminate).
    int run(const std::function<uint8_t(con::Console&)>& program);
    int run(const std::function<uint8_t(con::Console&, sys::Services&)>& program);
    // For a few console steps that return nothing: 0 when they return.
    int perform(const std::function<void(con::Console&)>& steps);
    int perform(const std::function<void(con::Console&, sys::Services&)>& steps);

    Outcome outcome() const { return outcome_; }
    int exitCode() const { return exitCode_; }
    const std::optional<ProgramEnd>& programEnd() const { return end_; }
    size_t unusedKeys() const { return terminal_.unusedKeys(); }

    // Snapshots, n 1-based (see MemoryTerminal).
    Screen screen() const { return terminal_.screen(); }
    const Screen& lastScreen() const { return terminal_.lastScreen(); }
    const Screen& screenAtRead(int n) const { return terminal_.screenAt(Moment::Read, n); }
    const Screen& screenAtCommand(int n) const { return terminal_.screenAt(Moment::Command, n); }
    const Screen& screenAtPause(int n) const { return terminal_.screenAt(Moment::Pause, n); }
    const Screen& screenAtQuery(int n) const { return terminal_.screenAt(Moment::Query, n); }
    // The first snapshot whose text holds `text`; nullptr if none.
    const Screen* snapshotWith(std::string_view text) const { return terminal_.snapshotWith(text); }
    int reads() const { return terminal_.count(Moment::Read); }
    int commands() const { return terminal_.count(Moment::Command); }

private:
    int guarded(const std::function<int()>& body);

    MemoryTerminal terminal_;
    MemoryOs os_;
    con::Console console_;
    sys::Services services_;
    Outcome outcome_ = Outcome::NotRun;
    int exitCode_ = -1;
    std::optional<ProgramEnd> end_;
};

}  // namespace mem
