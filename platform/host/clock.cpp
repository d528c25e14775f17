/*
 * Converts monotonic nanoseconds to whole timer ticks and back in integer arithmetic, holding no
 * state between calls.
 */
#include "platform/host/clock.hpp"

#include <time.h>

namespace host::clock {

namespace {

// ticks = ns * 182065 / 10^13, in 128 bits so that no uptime overflows it.
__extension__ typedef unsigned __int128 Wide;
constexpr Wide ticksPerUnit = 182065;
constexpr Wide unitNanoseconds = 10'000'000'000'000ull;

}  // namespace

uint64_t nowNanoseconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t tickAt(uint64_t nanoseconds) {
    return static_cast<uint64_t>(nanoseconds * ticksPerUnit / unitNanoseconds);
}

uint64_t startOfTick(uint64_t tick) {
    // Rounded up so that tickAt gives this tick again: tick 1 starts at 54,925,439 ns, and
    // 54,925,438 still yields 0.
    return static_cast<uint64_t>((tick * unitNanoseconds + ticksPerUnit - 1) / ticksPerUnit);
}

}  // namespace host::clock
