#include "hostdos/common/text.hpp"

#include <gtest/gtest.h>

using namespace hostdos;

namespace {

TEST(Printable, OnlyWhatShowsItselfPasses) {
    struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"README.TXT  12 345\n", "README.TXT  12 345\n"},
        {"\x1b[2J\x1b[H", "?[2J?[H"},        // erase and home
        {"\x1b]0;title\x07", "?]0;title?"},  // window title
        {"\r\t\b\x7f", "????"},              // no other line ends, no tab, no DEL
        {std::string("a\0b", 3), "a?b"},
        {"\xc2\x9b"
         "31m",
         "?31m"},  // a C1 CSI in UTF-8: one character
        {"\x9b"
         "31m",
         "?31m"},                                                                                // the same as a bare byte
        {"\xc3\xb8 \xc3\x89T\xc3\x89 \xe2\x96\x91", "\xc3\xb8 \xc3\x89T\xc3\x89 \xe2\x96\x91"},  // ø ÉTÉ ░
        {"\xe2\x80\xae"
         "evil",
         "?evil"},                                 // a direction override
        {"\xe2\x80\x8b\xef\xbb\xbf", "??"},        // zero width space, byte order mark
        {"\xc3", "?"},                             // cut short
        {"\xc0\xaf\xe0\x80\xaf", "?????"},         // over-long forms of '/'
        {"\xed\xa0\x80", "???"},                   // a surrogate
        {"\xf4\x90\x80\x80", "????"},              // beyond U+10FFFF
        {"\xf0\x9f\x92\xbe", "\xf0\x9f\x92\xbe"},  // a floppy disk, four bytes
        {"\xef\xbf\xbf", "?"},                     // a non-character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(printable(c.bytes), c.shown);
    }
}

TEST(Printable, NoByteThatCouldSteerATerminalSurvives) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        for (int c = 0; c < 256; ++c) every += {char(b), char(c)};
    std::string shown = printable(every);
    for (unsigned char b : shown) EXPECT_TRUE(b == '\n' || b >= 0x20) << int(b);
    EXPECT_EQ(shown.find('\x7f'), std::string::npos);
    EXPECT_EQ(shown.find("\xc2\x80"), std::string::npos);
    EXPECT_EQ(shown.find("\xc2\x9f"), std::string::npos);
}

}  // namespace
