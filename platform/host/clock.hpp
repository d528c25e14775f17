// The PC timer tick on a monotonic clock: 18.2065 ticks a second (1,193,182 Hz / 65,536).
#pragma once
#include <stdint.h>

namespace host::clock {

uint64_t nowNanoseconds();                // CLOCK_MONOTONIC
uint64_t tickAt(uint64_t nanoseconds);    // the tick running at that moment
uint64_t startOfTick(uint64_t tick);      // the first nanosecond of that tick

}  // namespace host::clock
