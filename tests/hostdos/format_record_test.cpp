// FORMAT's line in the batch record when the record cannot take it: the format itself goes on,
// the record keeps no part of the line, and the loss is said.
#include <gtest/gtest.h>

#include "world.hpp"

namespace {

// A file size limit far above the new image (720K) and just above the record, whose next line
// then does not fit: its write is cut short as on a full disk.
TEST(FormatRecord, ALineThatDoesNotFitLeavesTheRecordAsItWas) {
    World w;
    const size_t limit = 1440 * 1024;
    std::string before(limit - 20, 'x');
    before.back() = '\n';
    w.dir.write("format.log", before);
    w.env["KELTRO_LOG"] = w.dir / "format.log";
    // prlimit counts bytes; a shell's ulimit -f counts blocks of a size that differs between shells.
    Outcome o = w.run({"prlimit", "--fsize=" + std::to_string(limit), FORMAT_BIN, "B:/U/F:720"}, kAnswers, w.dir / "c");
    EXPECT_EQ(o.code, 0) << "the format is not affected:\n"
                         << o.out;
    EXPECT_EQ(w.dir.read("format.log").size(), before.size()) << "the record ends at a line's end as before";
    EXPECT_NE(o.out.find("FORMAT: the record in KELTRO_LOG could not be written (File too large)"), std::string::npos)
        << o.out;
    EXPECT_EQ(w.tool({"minfo", "-i", w.image('B'), "::"}).code, 0) << "the diskette is formatted";
}

}  // namespace
