// Whole-screen assertions for GoogleTest:
//   EXPECT_SCREEN(rig.screenAtRead(2), R"(
//    TOLMERA  Ver. 1.0
//   ...)");
//   EXPECT_COLOURS(rig.lastScreen(), legend, R"(...)");
// The picture's first newline is ignored, trailing blanks never matter, rows left out at the
// bottom must be blank. A failure prints both screens side by side with row numbers.
#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "platform/memory/snapshot.hpp"

namespace mem {

inline std::string describe(const Screen& s) {
    return "screen at " + s.label + ", cursor " + std::to_string(s.cursorColumn) + "," +
           std::to_string(s.cursorRow) + (s.cursorVisible ? " visible" : " hidden") + ", tick " +
           std::to_string(s.ticks);
}

inline ::testing::AssertionResult screenMatches(const char* screenExpr, const char*, const Screen& s,
                                                std::string_view picture) {
    if (auto report = pictureMismatch(s.text(), picture, std::string(screenExpr) + ": " + describe(s)))
        return ::testing::AssertionFailure() << *report;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult coloursMatch(const char* screenExpr, const char*, const char*, const Screen& s,
                                               const Legend& legend, std::string_view picture) {
    if (auto report = pictureMismatch(s.colours(legend), picture,
                                      std::string(screenExpr).append(" (colours): ").append(describe(s))))
        return ::testing::AssertionFailure() << *report;
    return ::testing::AssertionSuccess();
}

}  // namespace mem

#define EXPECT_SCREEN(screen, picture) EXPECT_PRED_FORMAT2(::mem::screenMatches, screen, picture)
#define ASSERT_SCREEN(screen, picture) ASSERT_PRED_FORMAT2(::mem::screenMatches, screen, picture)
#define EXPECT_COLOURS(screen, legend, picture) EXPECT_PRED_FORMAT3(::mem::coloursMatch, screen, legend, picture)
#define ASSERT_COLOURS(screen, legend, picture) ASSERT_PRED_FORMAT3(::mem::coloursMatch, screen, legend, picture)
