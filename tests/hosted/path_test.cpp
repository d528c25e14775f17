// The PATH walk: an empty entry never means the current directory, whatever stands there.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "hosted/path.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh tree with four kinds of "tool": runnable in here and bin, not executable
// in plain, and a directory in folder. PATH and the current directory belong to the whole process,
// so both are saved and put back.
class PathWalk : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so pattern holds the real name only after the call.
        std::string pattern = (fs::temp_directory_path() / "hosted-path-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        for (const char* dir : {"here", "bin", "plain", "folder/tool"}) fs::create_directories(top_ / dir);
        program("here/tool", 0755);
        program("bin/tool", 0755);
        program("plain/tool", 0644);  // not executable
        const char* path = getenv("PATH");
        if (path) savedPath_ = path;
        before_ = fs::current_path();
        // Standing beside a runnable tool makes the test bite: a walk that took an empty entry for
        // the current directory would find it.
        fs::current_path(top_ / "here");
    }
    void TearDown() override {
        // Step out of the tree before it is removed.
        fs::current_path(before_);
        // An unset PATH is restored as unset, not as an empty string.
        if (savedPath_) setenv("PATH", savedPath_->c_str(), 1);
        else unsetenv("PATH");
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }
    void program(const std::string& name, mode_t mode) const {
        std::ofstream(top_ / name) << "#!/bin/sh\n";
        // The umask can trim the mode of a new file but not that of chmod.
        chmod((top_ / name).c_str(), mode);
    }
    std::string dir(const char* name) const { return (top_ / name).string(); }

    fs::path top_;
    fs::path before_;
    std::optional<std::string> savedPath_;
};

// The folder case matters because a directory usually passes an execute-permission check too. An
// entry ending in a slash must still give a path with a single slash.
TEST_F(PathWalk, EmptyEntriesAreSkippedAndOnlyRunnableFilesCount) {
    const std::string bin = dir("bin") + "/tool";
    const struct {
        std::string path;
        std::optional<std::string> found;
    } cases[] = {
        {"", std::nullopt},
        {":", std::nullopt},  // the current directory holds a tool: not through an empty entry
        {"::", std::nullopt},
        {":" + dir("nowhere") + ":", std::nullopt},
        {dir("bin"), bin},
        {dir("bin") + "/", bin},
        {"::" + dir("bin"), bin},
        {dir("plain") + ":" + dir("bin"), bin},   // not executable
        {dir("folder") + ":" + dir("bin"), bin},  // a folder of that name
        {dir("plain"), std::nullopt},
    };
    for (const auto& c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(hosted::findTool("tool"), c.found) << "PATH=" << c.path;
    }
    unsetenv("PATH");
    EXPECT_EQ(hosted::findTool("tool"), std::nullopt) << "PATH unset";
}

// Order and spelling are kept: the trailing slash of "/b/" stays here, although findTool joins
// without doubling it.
TEST_F(PathWalk, DirectoriesInOrderWithoutTheEmptyOnes) {
    setenv("PATH", ":/a::/b/:", 1);
    EXPECT_EQ(hosted::pathDirectories(), (std::vector<std::string>{"/a", "/b/"}));
    unsetenv("PATH");
    EXPECT_TRUE(hosted::pathDirectories().empty());
}

}  // namespace
