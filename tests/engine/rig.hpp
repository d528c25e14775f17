// The engine on the memory platform: the rig every screen test uses, with what only the engine
// tests need on top (single procedures, pauses by length), and their small helpers.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/screen_rig.hpp"

namespace enginetest {

using screentest::blankIn;
using screentest::colourMap;
using screentest::comspec;
using screentest::legend;
using screentest::recoloured;
using screentest::sameCells;
using screentest::withRow;

class EngineRig : public screentest::ScreenRig {
public:
    // One procedure on a screen that a test set up (or a blank one).
    int perform(const std::function<void(con::Console&, sys::Services&)>& steps) {
        return run([&](con::Console& c, sys::Services& s) -> uint8_t {
            steps(c, s);
            return 0;
        });
    }

    // The n-th wait of this many ticks (effects wait in steps of one or two ticks, so the
    // pauses of a run can be told from theirs).
    const mem::Screen& pauseOf(uint32_t ticks, int nth = 1) {
        const std::string label = "(" + std::to_string(ticks) + " ticks)";
        for (const mem::Screen& s : terminal().snapshots())
            if (s.moment == mem::Moment::Pause && s.label.find(label) != std::string::npos && --nth == 0) return s;
        throw std::out_of_range("no such pause: " + label);
    }
};

// A placed text as its row reads on an otherwise blank row (texts without colour tags).
inline std::string placed(const engine::PlacedText& t, const std::string& more = {}) {
    std::string row = std::string(static_cast<size_t>(t.column - 1), ' ') + mem::fromCp437(t.text) + more;
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// The key script of a count answer: the text, then Enter.
inline std::string answer(const std::string& typed) { return typed + "\r"; }

}  // namespace enginetest
