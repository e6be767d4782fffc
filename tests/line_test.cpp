#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "platform/line.hpp"
#include "stdout_capture.hpp"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// A number's digits cannot be viewed through the layer once gone.
template <typename T>
concept ViewableThroughLayer = requires(T&& number) {
    platform::detail::View(std::forward<T>(number));
};
static_assert(!ViewableThroughLayer<platform::DecimalText>);
static_assert(ViewableThroughLayer<platform::DecimalText&>);

// A line has at least one text, so its size always counts its LF.
static_assert(!std::is_constructible_v<platform::detail::Texts, std::array<std::string_view, 0>>);
static_assert(!std::is_constructible_v<platform::detail::Texts, std::initializer_list<std::string_view>>);
static_assert(std::is_constructible_v<platform::detail::Texts, std::array<std::string_view, 1>>);

TEST(WriteLine, WritesShortAndLongLinesWhole) {
    const std::string long_text(1'000'000, 'x');
    tests::StdoutCapture capture;
    ASSERT_TRUE(capture.Started());
    platform::WriteLine("value ", kMin);
    platform::WriteLine(long_text, std::int64_t{1});
    const std::string written = capture.Release();
    EXPECT_EQ(written, "value  -9223372036854775808\n" + long_text + " 1\n");
}

}  // namespace
