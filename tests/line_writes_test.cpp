// The line writer at its seam: what it hands the OS, call by call, as the
// tests' own OS (tests/counting_system.cpp) records it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "counting_system.hpp"
#include "platform/decimal.hpp"
#include "platform/line.hpp"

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
// Nor does a temporary operand of the writer's.
template <typename T>
concept TextOfRvalue = requires(T&& operand) {
    std::forward<T>(operand).Text();
};
static_assert(!TextOfRvalue<platform::detail::Operand>);
static_assert(TextOfRvalue<platform::detail::Operand&>);

class LineWrites : public testing::Test {
protected:
    void SetUp() override { tests::Counting() = {}; }
};

// The write calls of one line.
template <typename... Operands>
std::vector<std::string> WritesOf(const Operands&... operands) {
    tests::Counting().writes.clear();
    platform::WriteLine(operands...);
    return tests::Counting().writes;
}

std::string Joined(const std::vector<std::string>& writes) {
    return std::accumulate(writes.begin(), writes.end(), std::string{});
}

// Each operand in its default form, exactly one space between neighbours
// and one LF at the end, in one write.
TEST_F(LineWrites, FormsEachLineAndWritesItOnce) {
    const std::string long_text(100'000, 'x');
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {WritesOf("FuncA"), "FuncA\n"},
        {WritesOf(std::int64_t{42}), "42\n"},
        {WritesOf(std::int64_t{-7}), "-7\n"},
        {WritesOf(std::int64_t{0}), "0\n"},
        {WritesOf(std::int64_t{10}), "10\n"},
        {WritesOf(kMax), "9223372036854775807\n"},
        {WritesOf(kMin), "-9223372036854775808\n"},
        {WritesOf("value ", kMin), "value  -9223372036854775808\n"},
        {WritesOf(std::int64_t{1}, "a", std::int64_t{-1}, std::string_view{"b"}), "1 a -1 b\n"},
        {WritesOf(-1LL, kMax), "-1 9223372036854775807\n"},
        {WritesOf(std::string{"text"}, std::int64_t{0}), "text 0\n"},
        {WritesOf(""), "\n"},
        {WritesOf("a", "", "b"), "a  b\n"},
        {WritesOf("", "b"), " b\n"},
        {WritesOf("", ""), " \n"},
        {WritesOf(long_text, long_text), long_text + ' ' + long_text + '\n'},
        {WritesOf("a", kNoText), "a \n"},
    };
    for (const auto& [writes, line] : cases) {
        EXPECT_EQ(writes, std::vector<std::string>{line});
    }
}

// With memory, a line of any length is one write, and its memory goes back.
TEST_F(LineWrites, OneWritePerLineWhateverItsLength) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{10'000}, std::size_t{1'000'000}}) {
        const std::string text(length, 'x');
        EXPECT_EQ(WritesOf(text, std::int64_t{-1}), std::vector<std::string>{text + " -1\n"})
            << "length " << length;
    }
    EXPECT_EQ(tests::Counting().held, 0U);
}

// Our programs' lines are formed without asking for memory, so they are
// written whole even where there is none.
TEST_F(LineWrites, ProgramsLinesNeedNoMemory) {
    tests::Counting().memory = false;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {WritesOf("FuncA"), "FuncA\n"},
        {WritesOf("overflow occured"), "overflow occured\n"},
        {WritesOf("value ", kMin), "value  -9223372036854775808\n"},
    };
    for (const auto& [writes, line] : cases) {
        EXPECT_EQ(writes, std::vector<std::string>{line});
    }
    EXPECT_EQ(tests::Counting().asked, 0U);
}

// A line of `size` bytes (a text, then an empty text and a number, whose
// spaces and digits count too), written with memory and then without:
// exactly its bytes each time, in one write with memory, whole without
// memory exactly when it asked for none, every block given back.
// `in_pieces` tells how it went without memory.
constexpr std::string_view kAround = "  -1\n";  // after the text
testing::AssertionResult WrittenExactly(std::size_t size, bool& in_pieces) {
    const std::string text(size - kAround.size(), 'x');
    const std::string line = text + std::string{kAround};

    tests::Counting() = {};
    if (WritesOf(text, "", std::int64_t{-1}) != std::vector<std::string>{line}) {
        return testing::AssertionFailure() << size << " bytes with memory: not one write of the line";
    }
    const bool asked = tests::Counting().asked != 0;

    tests::Counting().memory = false;
    const std::vector<std::string> writes = WritesOf(text, "", std::int64_t{-1});
    in_pieces = writes.size() != 1;
    if (Joined(writes) != line) {
        return testing::AssertionFailure() << size << " bytes without memory: not the line's bytes";
    }
    if (in_pieces != asked) {
        return testing::AssertionFailure() << size << " bytes: "
                                           << (asked ? "whole without memory, yet asked for it"
                                                     : "in pieces without memory, yet asked for none");
    }
    if (tests::Counting().held != 0) {
        return testing::AssertionFailure() << size << " bytes: memory not given back";
    }
    return testing::AssertionSuccess();
}

// Lines of every length up to two pages, with and without memory. A line
// short enough is formed where the writer stands and needs no memory; a
// longer one asks for it and, refused, goes in pieces. Wherever that
// boundary lies, each line is written exactly (above), no line goes whole
// after a shorter one went in pieces, and a line past a page (no stack frame
// of ours is larger) needs memory.
TEST_F(LineWrites, LinesAroundTheLongestFormedWithoutMemory) {
    std::size_t first_in_pieces = 0;
    for (std::size_t size = kAround.size(); size <= 8192; ++size) {
        bool in_pieces = false;
        ASSERT_TRUE(WrittenExactly(size, in_pieces));
        ASSERT_TRUE(in_pieces || first_in_pieces == 0)
            << size << " bytes went whole after " << first_in_pieces << " went in pieces";
        if (in_pieces && first_in_pieces == 0) {
            first_in_pieces = size;
        }
    }
    EXPECT_NE(first_in_pieces, 0U) << "8 KiB formed without memory";
    EXPECT_LE(first_in_pieces, 4097U);
}

// Without memory for a long line: its texts, the spaces between them and its
// LF, each a write of its own, in order, and no empty write.
TEST_F(LineWrites, WithoutMemoryALongLineGoesInPieces) {
    tests::Counting().memory = false;
    const std::string text(10'000, 'x');
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases{
        {WritesOf("value ", text), {"value ", " ", text, "\n"}},
        {WritesOf(text, kMin), {text, " ", "-9223372036854775808", "\n"}},
        {WritesOf("", text, kNoText), {" ", text, " ", "\n"}},
    };
    for (const auto& [writes, pieces] : cases) {
        EXPECT_EQ(writes, pieces);
    }
}

}  // namespace
