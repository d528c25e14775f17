// DIR on a diskette whose directory holds escape sequences in its label and names, shown in
// a real terminal (tmux): the terminal's title and screen stay the listing's own.
#include "world.hpp"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// FAT stores numbers low byte first, so the bytes 00 02 give 512. The casts through uint8_t keep a
// byte from 0x80 up from becoming negative where char is signed.
unsigned word(const std::string& b, size_t at) { return unsigned(uint8_t(b[at])) | unsigned(uint8_t(b[at + 1])) << 8; }

// The short-name checksum a long name's entries carry.
uint8_t checksum(const std::string& shortName) {
    uint8_t sum = 0;
    // Rotates the sum right by one bit, then adds the next byte, all within 8 bits: a sum of 1
    // becomes 0x80 before the addition.
    for (char c : shortName) sum = uint8_t(((sum & 1) << 7) + (sum >> 1) + uint8_t(c));
    return sum;
}

// Builds one 32-byte directory entry: 11 name bytes, the attribute and 20 zeros, which stand for
// no date, no first cluster and size 0. The name must be exactly 11 bytes long, or all the fields
// after it shift.
std::string entry(const std::string& name11, uint8_t attributes) {
    std::string e = name11;
    e += char(attributes);
    e.append(20, '\0');
    return e;
}

// The entries of a long name (UTF-16 units), last part first, then its short entry.
std::string longName(const std::u16string& name, const std::string& shortName) {
    // A terminating zero follows the name, then 0xFFFF fills the last part, since each entry holds
    // 13 units. The 31 units of the name used below become 32 and are padded to 39, which makes 3
    // parts.
    std::u16string units = name + u'\0';
    while (units.size() % 13) units += u'\xFFFF';
    size_t parts = units.size() / 13;
    std::string all;
    for (size_t k = parts; k-- > 0;) {
        std::string e(32, '\0');
        // Parts are numbered from 1, and 0x40 marks the last one, which is stored first. Three
        // parts get 0x43, 0x02 and 0x01.
        e[0] = char((k + 1) | (k + 1 == parts ? 0x40 : 0));
        e[11] = 0x0F;
        // The checksum ties each part to the short entry behind it; a reader that finds another
        // value does not take the long name as belonging to that file.
        e[13] = char(checksum(shortName));
        // The units are spread over three areas, to leave room for the attribute, the checksum and
        // the other fixed fields between them.
        static const int at[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        for (int i = 0; i < 13; ++i) {
            char16_t u = units[k * 13 + size_t(i)];
            e[size_t(at[i])] = char(u & 0xFF);
            e[size_t(at[i]) + 1] = char(u >> 8);
        }
        all += e;
    }
    return all + entry(shortName, 0x20);
}

class Listing : public ::testing::Test {
protected:
    World w;
    std::string socket;
    void TearDown() override {
        // The tmux server runs detached and would outlive the test. The socket is named just
        // before the server starts, so an empty name means there is nothing to stop.
        if (!socket.empty()) tmux({"kill-server"});
    }
    Outcome tmux(std::vector<std::string> args) {
        // A socket of its own and an empty configuration keep the test apart from a tmux the user
        // is running and from the user's settings.
        args.insert(args.begin(), {"tmux", "-S", socket, "-f", "/dev/null"});
        return w.tool(args);
    }
    // Waits until the pane shows text; the screen as it last was, either way.
    std::string waitFor(const std::string& text) {
        auto deadline = Clock::now() + std::chrono::seconds(30);
        std::string screen;
        while (Clock::now() < deadline) {
            screen = tmux({"capture-pane", "-p"}).out;
            if (screen.find(text) != std::string::npos) return screen;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Records the failure without ending the test, so the caller still gets the last screen to
        // compare.
        ADD_FAILURE() << "waited for \"" << text << "\" on the screen, which was:\n"
                      << screen;
        return screen;
    }
};

TEST_F(Listing, NamesFromTheDisketteCannotSteerTheTerminal) {
    ASSERT_EQ(w.format({"A:/U"}, kAnswers).code, 0);
    std::string image = w.dir.read("a.img");
    ASSERT_GT(image.size(), 512u);
    // The root directory begins after the reserved sectors and the FATs, all read from the boot
    // sector. With 1 reserved sector and 2 FATs of 3 sectors of 512 bytes that is (1 + 2 x 3) x
    // 512 = 3584.
    size_t root = (word(image, 14) + size_t(uint8_t(image[16])) * word(image, 22)) * word(image, 11);
    char serial[16];
    // The serial is stored low byte first at offset 39, so it is printed backwards: bytes 27 5B 32
    // 68 give 6832-5B27.
    std::snprintf(serial, sizeof serial, "%02X%02X-%02X%02X", uint8_t(image[42]), uint8_t(image[41]),
                  uint8_t(image[40]), uint8_t(image[39]));
    // The literals are split because a hex escape takes in every hex digit that follows: \x07
    // directly before AB would be read as one longer number. The length 11 makes each name fill
    // its field exactly. Attribute 0x08 is the volume label, 0x20 an ordinary file.
    std::string entries = entry(std::string("L\x1b]2;X\x07"
                                            "AB  ",
                                            11),
                                0x08) +
                          entry(std::string("\x1b[2J\x1b[HZ"
                                            "\x9b\x07\x7f",
                                            11),
                                0x20) +
                          longName(u"Q\x1b]2;TITLE-FROM-DISKETTE\x07\x9b\x202e.TXT", "QT~1    TXT");
    // Overwrites as many bytes as it inserts, six entries or 192 bytes, so nothing behind them in
    // the image moves.
    image.replace(root, entries.size(), entries);
    w.dir.write("a.img", image);

    std::string script = "#!/bin/sh\necho BEFORE THE LISTING\n";
    // env -i starts from an empty environment, so what COMMAND sees is the UTF-8 locale and the
    // variables named below, whatever the tmux session inherited.
    std::string env = "env -i LC_ALL=C.UTF-8";
    for (const char* name : {"PATH", "MTOOLSRC", "HOME", "KELTRO_DRIVE_C"})
        env += std::string(" ") + name + "='" + w.env.at(name) + "'";
    for (const char* line : {"DIR A:/W/A", "DIR A:"})
        script += env + " '" + COMMAND_BIN + "' /C '" + line + "'\n";
    // The session would close with its last process, and the screen with it; cat waits for input
    // and keeps both alive until TearDown.
    script += "echo LISTING ENDED\nexec cat\n";
    w.dir.write("show.sh", script);
    socket = w.dir / "tmux.sock";
    // The expected text has 19 rows, so 25 hold it without scrolling, and 80 columns hold its
    // longest line without wrapping.
    ASSERT_EQ(tmux({"new-session", "-d", "-x", "80", "-y", "25", "sh", w.dir / "show.sh"}).code, 0);
    std::string screen = waitFor("LISTING ENDED");

    // Control bytes come out as question marks, so the rest of each sequence is plain text. Byte
    // 0x9b of a short name appears as a letter, while the unit 0x9b of the long name, a control
    // character in Unicode, becomes a question mark, as does the direction override 0x202e.
    const std::string expected = std::string() +
                                 "BEFORE THE LISTING\n"
                                 " Volume in drive A is L?]2;X?AB\n"
                                 " Volume Serial Number is " +
                                 serial +
                                 "\n"
                                 "Directory for A:/\n"
                                 "\n"
                                 "?[2J?[HZ.\u00f8??   QT~1.TXT\n"
                                 "        2 files                   0 bytes\n"
                                 "                          1 213 952 bytes free\n"
                                 "\n"
                                 " Volume in drive A is L?]2;X?AB\n"
                                 " Volume Serial Number is " +
                                 serial +
                                 "\n"
                                 "Directory for A:/\n"
                                 "\n"
                                 "?[2J?[HZ \u00f8??         0 1980-00-00   0:00\n"
                                 "QT~1     TXT         0 1980-00-00   0:00  Q?]2;TITLE-FROM-DISKETTE???.TXT\n"
                                 "        2 files                   0 bytes\n"
                                 "                          1 213 952 bytes free\n"
                                 "\n"
                                 "LISTING ENDED\n";
    // Rows as the terminal holds them, blanks at their ends dropped, the empty rows below cut.
    std::string rows;
    size_t start = 0;
    while (start < screen.size()) {
        size_t end = screen.find('\n', start);
        std::string row = screen.substr(start, end - start);
        // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased as intended.
        row.erase(row.find_last_not_of(' ') + 1);
        rows += row + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    rows.erase(rows.find_last_not_of('\n') + 1);
    EXPECT_EQ(rows + "\n", expected);
    // A title sequence leaves no trace on the screen, so the title has to be asked for separately.
    std::string title = tmux({"display-message", "-p", "#{pane_title}"}).out;
    EXPECT_EQ(title.find("TITLE-FROM-DISKETTE"), std::string::npos) << title;
    EXPECT_NE(title, "X\n");  // what the label would make it
}

}  // namespace
