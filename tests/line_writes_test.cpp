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

// Short or long, a line goes out in one write when there is memory for it:
// on the stack up to 256 bytes, from the heap beyond.
TEST_F(LineWrites, OneWritePerLineWhateverItsLength) {
    // " -1\n" makes a line 4 bytes longer than its text: 256 and 257 bytes
    // at 252 and 253.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{252}, std::size_t{253}, std::size_t{10'000}, std::size_t{1'000'000}}) {
        tests::Counting() = {};
        const std::string text(length, 'x');
        platform::WriteLine(text, std::int64_t{-1});
        EXPECT_EQ(tests::Counting().writes, std::vector<std::string>{text + " -1\n"}) << "length " << length;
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
