#include "hostdos/common/dospath.hpp"

#include "tempdir.hpp"

#include <gtest/gtest.h>

using namespace hostdos;

namespace {

class DosPath : public ::testing::Test {
protected:
    TempDir tmp;
    std::string root;
    RootLookup roots;

    void SetUp() override {
        tmp.write("c/KELTRO.DAT", "x");
        tmp.write("c/Sub/Inner.txt", "y");
        tmp.write("secret", "z");
        std::filesystem::create_symlink(tmp.path / "c" / "Sub", tmp.path / "c" / "inlink");
        std::filesystem::create_symlink(tmp.path, tmp.path / "c" / "outdir");
        std::filesystem::create_symlink(tmp.path / "secret", tmp.path / "c" / "outfile");
        std::filesystem::create_symlink(tmp.path / "nowhere", tmp.path / "c" / "dangling");
        root = std::filesystem::canonical(tmp.path / "c").string();
        roots = [this](char letter) -> std::optional<std::string> {
            if (letter == 'C') return tmp / "c";
            if (letter == 'D') return tmp / "missing-root";
            return std::nullopt;
        };
    }
};

TEST_F(DosPath, NamesUnderTheRootMatchWithoutRegardToCase) {
    struct {
        const char* dos;
        const char* host;  // relative to the root
        bool exists;
    } cases[] = {
        {"C:\\KELTRO.DAT", "KELTRO.DAT", true},
        {"c:\\keltro.dat", "KELTRO.DAT", true},
        {"KELTRO.DAT", "KELTRO.DAT", true},
        {"\\SUB\\INNER.TXT", "Sub/Inner.txt", true},
        {"C:SUB\\.\\inner.txt", "Sub/Inner.txt", true},
        {"C:\\INLINK\\INNER.TXT", "Sub/Inner.txt", true},  // a link that stays inside
        {"C:\\NEW.TXT", "NEW.TXT", false},
        {"C:\\SUB\\NEW.TXT", "Sub/NEW.TXT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        MappedPath m = mapDosPath(c.dos, roots);
        ASSERT_EQ(m.status, PathStatus::Ok);
        EXPECT_EQ(m.host, root + "/" + c.host);
        EXPECT_EQ(m.exists, c.exists);
    }
}

TEST_F(DosPath, EscapesAndBadNamesAreRefused) {
    struct {
        const char* dos;
        PathStatus status;
    } cases[] = {
        {"C:\\..\\secret", PathStatus::Outside},
        {"..\\secret", PathStatus::Outside},
        {"C:\\SUB\\..\\..\\secret", PathStatus::Outside},
        {"C:\\...\\secret", PathStatus::Outside},
        {"/etc/passwd", PathStatus::Outside},
        {"C:/etc/passwd", PathStatus::Outside},
        {"C:\\OUTFILE", PathStatus::Outside},           // link to a file outside
        {"C:\\OUTDIR\\secret", PathStatus::Outside},    // link to a folder outside
        {"C:\\DANGLING", PathStatus::Outside},          // a link that cannot be checked
        {"C:\\NOSUCH\\FILE.TXT", PathStatus::NotFound},
        {"C:\\KELTRO.DAT\\X", PathStatus::NotFound},     // a file is no folder
        {"E:\\FILE.TXT", PathStatus::InvalidDrive},
        {"D:\\FILE.TXT", PathStatus::InvalidDrive},     // its root folder is missing
        {"C:\\A*B", PathStatus::BadName},
        {"C:\\", PathStatus::BadName},
        {"", PathStatus::BadName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(mapDosPath(c.dos, roots).status, c.status);
    }
}

TEST_F(DosPath, NulInAnyFormIsTheNullDevice) {
    for (const char* dos : {"NUL", "nul", "NUL:", "Nul:", "C:\\NUL", "C:\\SUB\\NUL.TXT", "E:NUL"}) {
        SCOPED_TRACE(dos);
        MappedPath m = mapDosPath(dos, roots);
        EXPECT_EQ(m.status, PathStatus::Nul);
        EXPECT_EQ(m.host, "/dev/null");
    }
    EXPECT_EQ(mapDosPath("NULL", roots).status, PathStatus::Ok);
}

}  // namespace
