// readLine under any stream of keys, from any start position and for any length: the answer
// it returns must be the one a plain model of the editing rules gives, never longer than
// asked, NUL-terminated, echoed where the cursor stood, and the cursor stays on the screen.
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "platform/memory/rig.hpp"

namespace {

con::Key nextKey(fuzz::Input& in) {
    const uint8_t b = in.byte();
    switch (b) {
    case 0xFF: return in.word();  // anything at all
    case 0xFE: return con::keyLeft;
    case 0xFD: return static_cast<con::Key>(in.byte() << 8);  // an extended key
    default: return b;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int column = 1 + in.byte() % 80;
    const int row = 1 + in.byte() % 25;
    const int maxLength = in.byte() % 100;
    std::vector<con::Key> keys;
    while (!in.empty() && keys.size() < 400) keys.push_back(nextKey(in));

    // The model: what the answer should be once Enter or ESC ends the line.
    std::string model;
    bool ended = false;
    for (con::Key k : keys) {
        if (k == con::keyEnter) {
            ended = true;
            break;
        }
        if (k == con::keyEsc) {
            model.clear();
            ended = true;
            break;
        }
        const bool full = static_cast<int>(model.size()) >= maxLength;
        if (k == con::keyBackspace || (k == con::keyLeft && !full)) {
            if (!model.empty()) model.pop_back();
            continue;
        }
        if (full) continue;
        if (k == '\t' || (k >= 32 && k <= 255)) model += static_cast<char>(k);
    }

    mem::MemoryRig rig;
    for (con::Key k : keys) rig.key(k);
    std::vector<char> buffer(static_cast<size_t>(maxLength) + 1, '\x55');
    int length = -1;
    rig.perform([&](con::Console& c) {
        c.clearScreen(7, 0);
        c.locate(column, row);
        length = c.readLine(buffer.data(), maxLength);
    });
    const auto& t = rig.terminal();
    FUZZ_CHECK(t.cursorColumn() >= 1 && t.cursorColumn() <= 80 && t.cursorRow() >= 1 && t.cursorRow() <= 25);
    if (!ended) {
        FUZZ_CHECK(rig.outcome() == mem::Outcome::EndOfInput);
        return 0;
    }
    FUZZ_CHECK(rig.outcome() == mem::Outcome::Returned);
    FUZZ_CHECK(length == static_cast<int>(model.size()), std::to_string(length) + " vs " + std::to_string(model.size()));
    FUZZ_CHECK(std::string(buffer.data(), static_cast<size_t>(length)) == model);
    FUZZ_CHECK(buffer[static_cast<size_t>(length)] == 0);

    // On one row the echo is exactly the answer, followed by blanks where erased letters were.
    if (column - 1 + maxLength < 80) {
        const mem::Screen s = rig.screen();
        for (int i = 0; i < maxLength; ++i) {
            const uint8_t want = i < length ? static_cast<uint8_t>(model[static_cast<size_t>(i)]) : ' ';
            FUZZ_CHECK(s.charAt(column + i, row) == want, "column " + std::to_string(column + i));
        }
        FUZZ_CHECK(t.cursorColumn() == column + length && t.cursorRow() == row);
    }
    return 0;
}
