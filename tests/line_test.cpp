/*
 * Checks that platform::WriteLine writes both a line holding the smallest 64-bit integer and a
 * million-byte line whole to captured stdout.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/line.hpp"
#include "stdout_capture.hpp"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(WriteLine, WritesShortAndLongLinesWhole) {
    const std::string long_text(1'000'000, 'x');
    tests::StdoutCapture capture;
    ASSERT_TRUE(capture.Started());
    platform::WriteLine("value ", kMin);
    platform::WriteLine(long_text, std::int64_t{1});
    const std::string written = capture.Release();
    // One space separates arguments, so "value " gains a second space before the number.
    EXPECT_EQ(written, "value  -9223372036854775808\n" + long_text + " 1\n");
}

}  // namespace
