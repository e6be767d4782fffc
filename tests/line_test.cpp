#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/line.hpp"
#include "stdout_capture.hpp"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// A null pointer where a text goes is an empty text, never read.
constexpr const char* kNoText = nullptr;

// Texts and signed 64-bit integers only: nothing slips through a silent
// conversion. Both spellings of a 64-bit integer work on every platform.
template <typename... Operands>
concept Writable = requires(const Operands&... operands) {
    platform::WriteLine(operands...);
};

static_assert(Writable<decltype("a string literal")>);
static_assert(Writable<const char*>);
static_assert(Writable<std::string>);
static_assert(Writable<std::string_view, std::int64_t>);
static_assert(Writable<long long>);
static_assert(Writable<long> == (sizeof(long) == 8));
static_assert(!Writable<>);
static_assert(!Writable<bool>);
static_assert(!Writable<char>);
static_assert(!Writable<signed char>);
static_assert(!Writable<char8_t>);
static_assert(!Writable<wchar_t>);
static_assert(!Writable<short>);
static_assert(!Writable<int>);
static_assert(!Writable<std::int32_t>);
static_assert(!Writable<std::uint64_t>);
static_assert(!Writable<unsigned long long>);
static_assert(!Writable<double>);
static_assert(!Writable<std::nullptr_t>);
static_assert(!Writable<decltype("a string literal"), int>);

// A number's text cannot outlive its digits: a temporary neither converts to
// a view nor hands one out.
template <typename T>
concept ViewableAsRvalue = requires(T&& number) {
    std::forward<T>(number).View();
};
static_assert(!std::is_convertible_v<platform::DecimalText, std::string_view>);
static_assert(!ViewableAsRvalue<platform::DecimalText>);
static_assert(ViewableAsRvalue<platform::DecimalText&>);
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

template <typename... Operands>
std::string Formed(const Operands&... operands) {
    std::string line(platform::FormLine({}, operands...), '?');
    platform::FormLine(line, operands...);
    return line;
}

TEST(FormLine, RendersOperandsSeparatedByOneSpaceAndEndsWithLf) {
    const std::string long_text(100'000, 'x');
    const std::vector<std::pair<std::string, std::string>> cases{
        {Formed("FuncA"), "FuncA\n"},
        {Formed(std::int64_t{42}), "42\n"},
        {Formed(std::int64_t{-7}), "-7\n"},
        {Formed(std::int64_t{0}), "0\n"},
        {Formed(std::int64_t{10}), "10\n"},
        {Formed(kMax), "9223372036854775807\n"},
        {Formed(kMin), "-9223372036854775808\n"},
        {Formed("value ", kMin), "value  -9223372036854775808\n"},
        {Formed(std::int64_t{1}, "a", std::int64_t{-1}, std::string_view{"b"}), "1 a -1 b\n"},
        {Formed(-1LL, kMax), "-1 9223372036854775807\n"},
        {Formed(""), "\n"},
        {Formed("a", "", "b"), "a  b\n"},
        {Formed("", "b"), " b\n"},
        {Formed("", ""), " \n"},
        {Formed(long_text, long_text), long_text + ' ' + long_text + '\n'},
        {Formed("a", kNoText), "a \n"},
    };
    for (const auto& [formed, expected] : cases) {
        EXPECT_EQ(formed, expected);
    }
}

TEST(FormLine, LeavesTooSmallBufferUntouched) {
    std::string buffer(5, '?');
    EXPECT_EQ(platform::FormLine(buffer, "value ", kMin), 28U);
    EXPECT_EQ(buffer, "?????");
}

TEST(WriteLine, WritesShortAndLongLinesWhole) {
    const std::string long_text(1'000'000, 'x');
    tests::StdoutCapture capture;
    ASSERT_TRUE(capture.Started());
    platform::WriteLine("value ", kMin);
    platform::WriteLine(long_text, std::int64_t{1});
    const std::string written = capture.Release();
    EXPECT_EQ(written, "value  -9223372036854775808\n" + long_text + " 1\n");
}

// With no memory for a long line, its pieces still make the same bytes.
TEST(WriteLine, WritesTheSameBytesInPiecesWithoutMemory) {
    const std::string long_text(1'000, 'x');
    tests::StdoutCapture capture;
    ASSERT_TRUE(capture.Started());
    platform::detail::WriteLineIn(
        platform::detail::Texts(std::array<std::string_view, 3>{"value ", long_text, ""}), {});
    platform::detail::WriteLineIn(platform::detail::Texts(std::array<std::string_view, 1>{""}), {});
    const std::string written = capture.Release();
    EXPECT_EQ(written, "value  " + long_text + " \n\n");
}

}  // namespace
