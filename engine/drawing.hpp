// Small screen pieces every job uses.
#pragma once
#include "console/console.hpp"
#include "engine/edition.hpp"

namespace engine {

// locate to the place, then the text with its tags and a line end.
void writeAt(con::Console& con, const PlacedText& placed);
void writeAt(con::Console& con, const PlacedText& place, Text text);
void emptyLine(con::Console& con);
// A plain text, tags shown as typed, then a carriage return and a line feed.
void writeWithLineEnd(con::Console& con, Text text);

// A job's screen: cleared to its colour, row 1 left blank, the three header lines below.
void drawJobHeader(con::Console& con, ColourPair colour, const Text (&headerLines)[3]);

// Plays the edition's effect for this moment, if it has one.
void playTransition(con::Console& con, const Edition& edition, con::Effect TransitionSet::*moment);

}  // namespace engine
