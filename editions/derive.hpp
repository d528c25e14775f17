// One edition's parts as another's with a few values changed: a pause, a text, a colour. The
// changed copy is made while compiling, from the other edition's array itself, so the parts
// the two share stay written once and a change to them reaches both; the program holds only
// the copy its own table uses.
//
//     constexpr auto slowJobs = editions::derive(tolmeraParts::jobs, [](auto& jobs) {
//         editions::withLetter(jobs, 'A').run.afterDiskTicks = 72;
//     });
//     ... .jobs = slowJobs.items, ...
//
// A letter that is not there stops the compilation (the call of noSuchLetter below is no
// constant expression), so a change cannot be lost to a typing error.
#pragma once
#include <stddef.h>

namespace editions {

// A fixed array of N records, made at compile time; its items bind to an engine::List as a
// written-out array does.
template <typename T, size_t N>
struct Derived {
    T items[N];
};

// A copy of base, changed by change(copy): change is a function of Derived<T, N>& run while
// compiling.
template <typename T, size_t N, typename Change>
constexpr Derived<T, N> derive(const T (&base)[N], Change change) {
    Derived<T, N> copy{};
    for (size_t i = 0; i < N; ++i) copy.items[i] = base[i];
    change(copy);
    return copy;
}

// A copy of one record (a reformat menu, a notice) changed by change(copy).
template <typename T, typename Change>
constexpr T derive(const T& base, Change change) {
    T copy = base;
    change(copy);
    return copy;
}

// Never defined: reached only while compiling a change of a letter the array does not have.
void noSuchLetter();

// The record of the array with this letter (a job, a menu entry, a reformat job).
template <typename T, size_t N>
constexpr T& withLetter(Derived<T, N>& array, char letter) {
    for (T& item : array.items)
        if (item.letter == letter) return item;
    noSuchLetter();
    return array.items[0];
}

}  // namespace editions
