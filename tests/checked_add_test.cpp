#include <array>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/checked_add.hpp"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Usable where a constant is needed.
static_assert(platform::CheckedAdd(kMax, 1).value == kMin);

struct Case {
    std::int64_t a;
    std::int64_t b;
    std::int64_t value;
    bool ok;
};

constexpr std::array kCases{
    // Small sums of either sign.
    Case{0, 0, 0, true},
    Case{2, 3, 5, true},
    Case{-2, -3, -5, true},
    Case{-1, 1, 0, true},
    // Just inside the range, from both ends.
    Case{kMax, 0, kMax, true},
    Case{kMax - 1, 1, kMax, true},
    Case{kMin, 0, kMin, true},
    Case{kMin + 1, -1, kMin, true},
    // Opposite signs never overflow, however large.
    Case{kMax, kMin, -1, true},
    Case{kMax, -1, kMax - 1, true},
    Case{kMin, 1, kMin + 1, true},
    // Just past the range: the sum wraps to the other end.
    Case{kMax, 1, kMin, false},
    Case{kMin, -1, kMax, false},
    // The extremes against themselves.
    Case{kMax, kMax, -2, false},
    Case{kMin, kMin, 0, false},
    // A wrapped sum of either sign: the flag, not the sign, tells overflow.
    Case{kMax, 2, kMin + 1, false},
    Case{kMin, -2, kMax - 1, false},
};

TEST(CheckedAdd, GivesWrappedSumAndFlagInEitherOrder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        for (const auto& [a, b] : {std::array{c.a, c.b}, std::array{c.b, c.a}}) {
            const auto [value, ok] = platform::CheckedAdd(a, b);
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(ok, c.ok);
        }
    }
}

}  // namespace
