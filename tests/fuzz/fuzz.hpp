// A small reader over a libFuzzer input: each target pulls bytes, small numbers and
// NUL-terminated texts from it, and gets zeros once it is used up.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    size_t left() const { return size_ - at_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
    // Up to the next NUL (or the end), at most `limit` bytes.
    std::string text(size_t limit = 4096) {
        std::string s;
        while (at_ < size_ && data_[at_] != 0 && s.size() < limit) s += static_cast<char>(data_[at_++]);
        if (at_ < size_ && data_[at_] == 0) ++at_;
        return s;
    }
    std::string rest() {
        std::string s(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// An invariant broke: say which, and abort so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond, ...)                            \
    do {                                                 \
        if (!(cond)) ::fuzz::fail(#cond, ##__VA_ARGS__); \
    } while (0)
