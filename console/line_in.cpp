// Line input with echo, as the count prompts use it.
#include "console/console.hpp"

namespace con {

void Console::eraseBack() {
    if (column_ > 0) {
        --column_;
    } else if (row_ > 0) {  // the echo had wrapped onto this row
        column_ = columns - 1;
        --row_;
    }
    terminal_.put(column_, row_, Cell{' ', current_});
}

int Console::readLine(char* text, int maxLength) {
    if (maxLength < 0) maxLength = 0;
    int length = 0;
    for (;;) {
        syncCursor();  // the cursor stands where the next character will go
        const Key key = terminal_.readKey();
        if (key == keyEnter) break;
        if (key == keyEsc) {
            for (; length > 0; --length) eraseBack();
            break;
        }
        const bool full = length >= maxLength;
        if (key == keyBackspace || (key == keyLeft && !full)) {
            if (length > 0) {
                eraseBack();
                --length;
            }
            continue;
        }
        if (full) continue;
        if (key == '\t' || (key >= 32 && key <= 255)) {
            text[length++] = static_cast<char>(key);
            putChar(static_cast<uint8_t>(key), current_);
        }
        // Anything else (control codes, the other extended keys) is not part of an answer.
    }
    text[length] = 0;
    syncCursor();
    return length;
}

}  // namespace con
