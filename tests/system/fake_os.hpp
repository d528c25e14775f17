// A scripted operating system for the service tests: a set of files by full path, an
// environment, and a record of every search, start and message.
#pragma once
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "system/os.hpp"

namespace systest {

inline std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct FakeOs final : sys::Os {
    // DOS spelling by default; host() switches to the Linux one.
    char listSeparator = ';';
    char dirSeparator = '\\';
    bool bare = false;

    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> files;  // full paths as findFile reports them; "" dir: the name alone
    int interpreterCode = 0;
    int fileCode = 0;

    std::vector<std::string> runs;    // "interpreter <path>|<line>" or "file <path>|<arguments>"
    std::vector<std::string> probes;  // every findFile: "<directory>|<file>"
    std::string printed;

    FakeOs& host() {
        listSeparator = ':';
        dirSeparator = '/';
        bare = true;
        return *this;
    }
    FakeOs& set(const std::string& name, const std::string& value) {
        env.emplace_back(name, value);
        return *this;
    }

    const char* environment(const char* name) override {
        for (const auto& [key, value] : env)
            if (upper(key) == upper(name)) return value.c_str();
        return nullptr;
    }
    bool findFile(const char* directory, const char* file, char* path, int pathSize) override {
        probes.push_back(std::string(directory) + "|" + file);
        std::string want = directory;
        if (!want.empty() && want.back() != dirSeparator && want.back() != ':') want += dirSeparator;
        want += file;
        for (const auto& f : files) {
            if (upper(f) != upper(want)) continue;
            if (static_cast<int>(f.size()) + 1 > pathSize) return false;
            std::memcpy(path, f.c_str(), f.size() + 1);
            return true;
        }
        return false;
    }
    int runInterpreter(const char* path, const char* commandLine) override {
        runs.push_back(std::string("interpreter ") + path + "|" + commandLine);
        return interpreterCode;
    }
    int runFile(const char* path, const char* arguments) override {
        runs.push_back(std::string("file ") + path + "|" + arguments);
        return fileCode;
    }
    bool freeSpace(char) override { return false; }
    void print(const char* text) override { printed += text; }
    void shrinkMemory() override {}
    void* allocate(uint16_t) override { return nullptr; }
    void release(void*) override {}
    [[noreturn]] void terminate(uint8_t, const char*) override { std::abort(); }
    char pathListSeparator() const override { return listSeparator; }
    char directorySeparator() const override { return dirSeparator; }
    bool bareProgramNames() const override { return bare; }
};

}  // namespace systest
