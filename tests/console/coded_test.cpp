// Coded texts: whatever the coder makes of a text, the console shows exactly what the plain
// text shows (characters, colours, cursor), and PlainText gives the plain bytes back. The
// host's tables stay plain, so the coder is run here over them at run time, as the DOS build
// runs it at compile time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/coded.hpp"
#include "platform/memory/rig.hpp"
#include "platform/memory/snapshot.hpp"
#include "tests/editions/cases.hpp"

namespace {

using con::coded::code;
using con::coded::PlainText;
using con::coded::uncodable;

// The coded form of a plain CP437 text, or nullopt when the coder refuses it.
std::optional<std::string> coded(const std::string& plain) {
    const size_t n = code(plain.data(), plain.size(), nullptr);
    if (n == uncodable) return std::nullopt;
    std::string out(n, '\0');
    code(plain.data(), plain.size(), out.data());
    return out;
}

// The three ways a text reaches the screen.
enum class Way {
    Say,
    SayLine,
    Write,
};

// The screen after the text is written one way, from 3,2 over a cyan-on-blue screen whose
// row 2 has another colour from column 40 (write keeps the cells' colours).
mem::Screen shown(const std::string& text, Way way, bool monochrome = false) {
    mem::MemoryRig rig;
    rig.terminal().setMonochrome(monochrome);
    rig.perform([&](con::Console& c) {
        c.resync();
        c.clearScreen(3, 1);
        c.setColour(14, 4);
        c.locate(40, 2);
        c.say("<normal>                                        ");
        c.setColour(3, 1);
        c.locate(3, 2);
        if (way == Way::Say) c.say(text.c_str());
        if (way == Way::SayLine) c.sayLine(text.c_str());
        if (way == Way::Write) c.write(text.c_str());
        c.say("|");  // where the cursor and the current colour were left
    });
    return rig.screen();
}

std::string describe(const mem::Screen& a, const mem::Screen& b) {
    for (int row = 1; row <= con::rows; ++row)
        for (int column = 1; column <= con::columns; ++column)
            if (a.cell(column, row) != b.cell(column, row))
                return "first difference at " + std::to_string(column) + "," + std::to_string(row) + "\nplain:\n" +
                       a.text() + "\ncoded:\n" + b.text();
    return "cursor " + std::to_string(a.cursorColumn) + "," + std::to_string(a.cursorRow) + " vs " +
           std::to_string(b.cursorColumn) + "," + std::to_string(b.cursorRow);
}

// The coded text shows as the plain one, every way and on both adapters, and expands back.
void expectSameShow(const std::string& plain, const std::string& where) {
    const std::optional<std::string> c = coded(plain);
    ASSERT_TRUE(c.has_value()) << where << ": refused";
    EXPECT_LE(c->size(), plain.size()) << where;
    EXPECT_EQ(PlainText(c->c_str()).get(), plain) << where;
    for (Way way : {Way::Say, Way::SayLine, Way::Write}) {
        for (bool mono : {false, true}) {
            const mem::Screen a = shown(plain, way, mono), b = shown(*c, way, mono);
            const bool same = a.cells == b.cells && a.cursorColumn == b.cursorColumn && a.cursorRow == b.cursorRow;
            EXPECT_TRUE(same) << where << " (way " << int(way) << (mono ? ", monochrome" : "") << "): "
                              << describe(a, b);
        }
    }
}

TEST(Coded, EveryTableTextShowsAsItsPlainForm) {
    for (const tables::EditionCase& e : tables::allEditions) {
        std::vector<std::pair<std::string, std::string>> texts;
        tables::forEachText(
            *e.edition, [](const std::string&, const engine::PlacedText&) {},
            [&](const std::string& where, engine::Text t) { texts.emplace_back(where, t); });
        ASSERT_FALSE(texts.empty()) << e.name;
        size_t plainBytes = 0, codedBytes = 0;
        for (const auto& [where, text] : texts) {
            expectSameShow(text, std::string(e.name) + " " + where);
            plainBytes += text.size();
            codedBytes += coded(text).value_or(text).size();
        }
        // The fragments are this product's own texts': a table that none of them matches means
        // they were lost.
        EXPECT_LT(codedBytes, plainBytes) << e.name;
    }
}

// Texts made to catch a coder that breaks a tag, an escape or a control code: fragments (blank
// runs, "FORMAT", " DISKETTE", " A") beside, inside and across them.
TEST(Coded, TagsEscapesAndControlCodesSurviveTheFragmentsAroundThem) {
    const char* const cases[] = {
        "<RED>FORMAT  x",
        "FORMAT<red>FORMAT<NORMAL>  FORMAT",
        "<FORMAT>  <  RED>  <RED  >",
        "~<RED>  ~>  FORMAT~<",
        "~~<RED>x",
        "<bright red> DISKETTE<BRIGHT WHITE> A",
        // '>' past a tag's reach in the plain text, within it once the fragments are coded
        "<  FORMAT  FORMAT>x",
        "<FORMATFORMATFORMAT>x",
        "<RED      >x",
        "<blinkFORMAT",
        "<",
        "  FORMAT  <",
        "FORMAT\r\n   FORMAT\a  x",
        "\t  \tFORMAT",
        u8"            ■ ■ ■ ════════════════════════════ ║"_cp,
    };
    for (const char* text : cases) expectSameShow(text, text);
}

// No fragment of the product's table can stand inside a tag name today; one that could must
// still leave the tag as the console will find it. A table of 31 slots with tag words in it:
TEST(Coded, AFragmentNeverStandsInsideATag) {
    std::string table = "RED|bright |blink";
    table += std::string(31 - 3, '|');
    for (char& c : table)
        if (c == '|') c = 0;
    table += '\0';
    const struct {
        const char* plain;
        const char* coded;
    } cases[] = {
        {"<RED>RED", "<RED>\x01"},
        {"<bright red>bright red", "<bright red>\x02red"},
        {"<BLINK> blink", "<BLINK> \x03"},
        {"<REDRED>RED", "<REDRED>\x01"},                    // not a tag name, but tag-like: left as it stands
        {"<  bright  bright  RED>", "<  \x02 \x02 \x01>"},  // '>' beyond a tag's reach
    };
    for (const auto& c : cases) {
        const std::string plain = c.plain;
        std::string out(plain.size(), '\0');
        const size_t n = code(plain.data(), plain.size(), out.data(), table.data());
        ASSERT_NE(n, uncodable) << c.plain;
        out.resize(n);
        EXPECT_EQ(out, c.coded) << c.plain;
    }
}

// Each control byte either stays what it is or is refused: none may quietly become a fragment.
TEST(Coded, ATextHoldingACodeByteIsRefused) {
    for (int byte = 1; byte < 32; ++byte) {
        const std::string plain = std::string("ab") + static_cast<char>(byte) + "cd";
        if (coded(plain).has_value())
            expectSameShow(plain, "byte " + std::to_string(byte));
        else
            EXPECT_NE(con::coded::expansion(static_cast<uint8_t>(byte)), nullptr) << byte;
    }
    // BEL, TAB, LF and CR act in write and a typed answer may hold a TAB: never codes.
    for (char kept : {'\a', '\t', '\n', '\r'})
        EXPECT_TRUE(coded(std::string("x") + kept + "  FORMAT").has_value()) << int(kept);
}

TEST(Coded, PlainTextStopsAt255Characters) {
    EXPECT_EQ(std::string(PlainText(std::string(300, 'x').c_str()).get()), std::string(255, 'x'));
    // A coded text whose fragments reach past the end is cut inside a fragment, not after it.
    const std::string blanks(40 * 12, ' ');
    const std::optional<std::string> c = coded(blanks);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->size(), 40u);
    EXPECT_EQ(std::string(PlainText(c->c_str()).get()), std::string(255, ' '));
    EXPECT_EQ(std::string(PlainText("").get()), "");
}

}  // namespace
