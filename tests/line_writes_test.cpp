// The write calls the line writer makes, counted at the platform layer's door
// to the OS (tests/counting_system.cpp stands in for it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "counting_system.hpp"
#include "platform/line.hpp"

namespace {

class LineWrites : public testing::Test {
protected:
    void SetUp() override { tests::Counting() = {}; }
};

// Short or long, a line goes out in one write when there is memory for it.
TEST_F(LineWrites, OneWritePerLineWhateverItsLength) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{10'000}, std::size_t{1'000'000}}) {
        tests::Counting() = {};
        const std::string text(length, 'x');
        platform::WriteLine(text, std::int64_t{-1});
        EXPECT_EQ(tests::Counting().writes, std::vector<std::string>{text + " -1\n"}) << "length " << length;
    }
}

// Up to 256 bytes a line is formed on the stack and needs no memory; from
// 257 on it needs some, and without it goes in pieces.
TEST_F(LineWrites, StackHoldsLinesUpTo256Bytes) {
    struct Case {
        std::size_t line;
        bool memory;
        bool whole;
    };
    for (const Case& each : {Case{255, true, true}, Case{255, false, true}, Case{256, true, true},
                             Case{256, false, true}, Case{257, true, true}, Case{257, false, false}}) {
        tests::Counting() = {};
        tests::Counting().memory = each.memory;
        const std::string text(each.line - 1, 'x');  // and its LF
        platform::WriteLine(text);
        const std::vector<std::string> expected =
            each.whole ? std::vector<std::string>{text + "\n"} : std::vector<std::string>{text, "\n"};
        EXPECT_EQ(tests::Counting().writes, expected) << each.line << " bytes, memory " << each.memory;
    }
}

// Without memory for a long line, its pieces still make the same bytes, in
// order; a short line needs none.
TEST_F(LineWrites, PiecesOnlyWithoutMemory) {
    tests::Counting().memory = false;
    const std::string text(1'000, 'x');
    platform::WriteLine("FuncA");
    platform::WriteLine("value ", text);
    const std::vector<std::string> expected{"FuncA\n", "value ", " ", text, "\n"};
    EXPECT_EQ(tests::Counting().writes, expected);
}

}  // namespace
