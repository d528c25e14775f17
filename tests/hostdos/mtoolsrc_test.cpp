#include "hostdos/common/mtoolsrc.hpp"

#include <gtest/gtest.h>

using namespace hostdos;

namespace {

TEST(MtoolsConfig, DriveFileInTheFormsMtoolsAccepts) {
    struct {
        const char* config;
        char letter;
        bool defined;
        const char* file;
    } cases[] = {
        {"drive a: file=\"/w/a.img\"\ndrive b: file=\"/w/b.img\"\n", 'A', true, "/w/a.img"},
        {"drive a: file=\"/w/a.img\"\ndrive b: file=\"/w/b.img\"\n", 'b', true, "/w/b.img"},
        {"drive a: file=\"/w/a.img\"\n", 'B', false, ""},
        {"DRIVE A:\n  file = \"/w/my disk.img\" exclusive\n", 'A', true, "/w/my disk.img"},
        {"drive a: file=/dev/fd0 exclusive 1.44m\n", 'A', true, "/dev/fd0"},
        {"# drive a: file=\"/no\"\ndrive a: file='/yes'  # the real one\n", 'A', true, "/yes"},
        {"drive a: file=\"/first\"\ndrive a: file=\"/second\"\n", 'A', true, "/second"},
        {"drive a: exclusive\n", 'A', true, ""},
        {"mtools_skip_check=1\ndrive c: file=\"/c.img\" partition=1\n", 'A', false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        MtoolsDrive d = parseMtoolsDrive(c.config, c.letter);
        EXPECT_EQ(d.defined, c.defined);
        EXPECT_EQ(d.file, c.file);
    }
}

}  // namespace
