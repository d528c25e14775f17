// The PC tick on a nanosecond clock: 18.2065 ticks a second, and the first moment of each.
#include <gtest/gtest.h>

#include "platform/host/clock.hpp"

namespace {

using host::clock::startOfTick;
using host::clock::tickAt;

TEST(Clock, TicksAtKnownMoments) {
    struct Case {
        uint64_t nanoseconds;
        uint64_t tick;
    };
    const Case cases[] = {
        {0, 0},
        {54'925'000, 0},                      // just before the first tick ends (54.9254 ms)
        {54'926'000, 1},
        {1'000'000'000, 18},                  // 18.2065 in one second
        {3'020'899'000, 54},                  // the 55th tick starts at 3.020899 s
        {3'020'900'000, 55},
        {86'400'000'000'000, 1'573'041},      // a day
        {3'153'600'000'000'000'000ull, 57'416'018'400},  // a century: no overflow
    };
    for (const Case& c : cases) EXPECT_EQ(tickAt(c.nanoseconds), c.tick) << c.nanoseconds;
}

TEST(Clock, EachTickStartsWhereTheCountChanges) {
    for (uint64_t tick : {1ull, 2ull, 18ull, 55ull, 1'000'000ull, 0xFFFF'FFFFull, 0x1'0000'0000ull}) {
        const uint64_t start = startOfTick(tick);
        EXPECT_EQ(tickAt(start), tick) << tick;
        EXPECT_EQ(tickAt(start - 1), tick - 1) << tick;
    }
}

}  // namespace
