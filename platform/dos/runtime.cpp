// The few library functions that GCC emits calls to on its own (block copies, structure
// assignment, std algorithms) and the pure-virtual trap. Nothing else: any other library
// symbol the portable code asks for must stay undefined, so the link fails and shows it.
// Built with -fno-builtin -fno-tree-loop-distribute-patterns, so these loops are not turned
// back into calls to themselves.
#include <stddef.h>
#include <stdint.h>

#include "platform/dos/dos.hpp"

extern "C" {

void* memcpy(void* to, const void* from, size_t n) {
    void* result = to;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
    return result;
}

void* memmove(void* to, const void* from, size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    auto* s = static_cast<const unsigned char*>(from);
    if (d <= s) {
        while (n--) *d++ = *s++;
    } else {
        d += n;
        s += n;
        while (n--) *--d = *--s;
    }
    return to;
}

void* memset(void* to, int c, size_t n) {
    void* result = to;
    asm volatile("rep stosb" : "+D"(to), "+c"(n) : "a"(c) : "memory");
    return result;
}

int memcmp(const void* a, const void* b, size_t n) {
    auto* x = static_cast<const unsigned char*>(a);
    auto* y = static_cast<const unsigned char*>(b);
    for (; n; --n, ++x, ++y)
        if (*x != *y) return *x - *y;
    return 0;
}

size_t strlen(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Only reachable through a broken object; end with a code no run of the programs gives.
void __cxa_pure_virtual() {
    dos::writeText(dos::stderrHandle, "Pure virtual call.\r\n");
    dos::exitProgram(255);
}

}  // extern "C"
