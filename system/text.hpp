// ASCII helpers of the command services: DOS names compare without regard to case, and the
// portable code has no <cctype> to lean on.
#pragma once

namespace sys::text {

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first `length` characters of `a` against the whole of the NUL-terminated `b`.
constexpr bool sameNoCase(const char* a, int length, const char* b) {
    for (int i = 0; i < length; ++i, ++b)
        if (*b == 0 || upper(a[i]) != upper(*b)) return false;
    return *b == 0;
}

constexpr int length(const char* s) {
    int n = 0;
    while (s[n]) ++n;
    return n;
}

// Whether `s` ends in `ending` ("A.bat" ends in ".BAT").
constexpr bool endsWithNoCase(const char* s, const char* ending) {
    const int n = length(s);
    const int m = length(ending);
    return n >= m && sameNoCase(s + n - m, m, ending);
}

}  // namespace sys::text
