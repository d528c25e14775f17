// FORMAT writes the one file it was given and only whole: whatever its name spells to mtools,
// whatever holds it, whatever limit the host sets. Tried on the real program and mtools.
#include "onpath.hpp"
#include "world.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string randomBytes(size_t n) {
    std::string s(n, '\0');
    unsigned x = 12345;
    for (char& c : s) c = char((x = x * 1103515245u + 12345u) >> 16);
    return s;
}

// Names that mtools' -i reads with a grammar of its own ("FILE@@OFFSET" is FILE at OFFSET,
// text after '|' is drive options): the drive's own file is formatted, and each file a
// misreading would have written keeps every byte.
TEST(FormatFiles, NamesMtoolsReadsOtherwiseStillMeanTheFileNamed) {
    struct {
        const char* image;                   // B:'s file, in the world's folder
        std::vector<const char*> neighbours;  // what a misreading would write
    } cases[] = {
        {"w@@1/b.img", {"w"}},
        {"disk@@0.img", {".disk", "disk"}},
        {"a|b.img", {"a"}},
        {"x@@512", {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        World w;
        std::map<std::string, std::string> kept;
        for (const char* n : c.neighbours) w.dir.write(n, kept[n] = randomBytes(1474560));
        fs::create_directories((w.dir.path / c.image).parent_path());
        w.dir.write(c.image, "");
        w.dir.write("mtoolsrc", "drive b: file=\"" + (w.dir / c.image) + "\"\n");
        Outcome o = w.format({"B:/F:720"}, kAnswers);
        EXPECT_EQ(o.code, 0) << o.out;
        for (const auto& [name, bytes] : kept) EXPECT_TRUE(w.dir.read(name) == bytes) << name << " was written";
        EXPECT_EQ(fs::file_size(w.dir / c.image), 737280u);
        EXPECT_EQ(w.tool({"fsck.fat", "-n", w.dir / c.image}).code, 0);
    }
}

}  // namespace
