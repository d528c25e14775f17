/*
 * Puts placed texts, blank lines and job headers on the console through its cursor and output
 * calls, and starts an edition's transition effects.
 */
#include "engine/drawing.hpp"

namespace engine {

void writeAt(con::Console& con, const PlacedText& placed) { writeAt(con, placed, placed.text); }

void writeAt(con::Console& con, const PlacedText& place, Text text) {
    con.locate(place.column, place.row);
    con.sayLine(text);
}

void emptyLine(con::Console& con) { con.sayLine(""); }

void writeWithLineEnd(con::Console& con, Text text) {
    con.write(text);
    con.write("\r\n");
}

void drawJobHeader(con::Console& con, ColourPair colour, const Text (&headerLines)[3]) {
    con.clearScreen(colour.fg, colour.bg);
    emptyLine(con);
    for (Text line : headerLines) con.sayLine(line);
}

// The member pointer picks one field of TransitionSet, so the same function serves job starts and
// the exit; a null set plays nothing.
void playTransition(con::Console& con, const Edition& edition, con::Effect TransitionSet::*moment) {
    if (edition.transitions == nullptr) return;
    const con::Effect effect = edition.transitions->*moment;
    if (effect != con::Effect::None) con.transition(effect);
}

}  // namespace engine
