// Our memcpy, memset and strlen (platform/windows/freestanding/), compiled
// again under these names so as not to clash with the C library's, and
// checked against it: every size up to 70 bytes and the neighbours of larger
// powers of two and of the page, every alignment within 16 bytes, and not a
// byte touched outside the destination.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
void* FreestandingMemcpy(void* destination, const void* source, std::size_t size);
void* FreestandingMemset(void* destination, int value, std::size_t size);
std::size_t FreestandingStrlen(const char* text);
}

namespace {

constexpr std::size_t kAlignments = 16;
// Bytes before and after the destination that must stay as they were.
constexpr std::size_t kGuard = 64;
constexpr unsigned char kGuardByte = 0xA5;

std::vector<std::size_t> Sizes() {
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 70; ++size) {
        sizes.push_back(size);
    }
    for (const std::size_t middle : {128U, 256U, 512U, 1024U, 2048U, 4096U, 8192U}) {
        sizes.insert(sizes.end(), {middle - 1, middle, middle + 1});
    }
    return sizes;
}

constexpr std::size_t kLargest = 8193;
// Room for the guards, any alignment and the largest size.
constexpr std::size_t kBuffer = kGuard + kAlignments + kLargest + kGuard;

// Where in `bytes`, at or past `from`, an address is `offset` bytes past a
// 16-byte boundary.
std::size_t AlignedIndex(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t offset) {
    const auto address = reinterpret_cast<std::uintptr_t>(bytes.data() + from);
    return from + (kAlignments + offset - address % kAlignments) % kAlignments;
}

// No zero and no guard byte, each unlike its neighbours, most past 0x7F
// (negative as a signed char).
std::vector<unsigned char> Pattern() {
    std::vector<unsigned char> bytes(kBuffer);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(0x80U + i % 37U);
    }
    return bytes;
}

testing::AssertionResult CopiesExactly(const std::vector<unsigned char>& source, std::size_t size,
                                       std::size_t from, std::size_t to) {
    const unsigned char* copied = source.data() + AlignedIndex(source, 0, from);
    std::vector<unsigned char> destination(kBuffer, kGuardByte);
    const std::size_t at = AlignedIndex(destination, kGuard, to);
    if (FreestandingMemcpy(destination.data() + at, copied, size) != destination.data() + at) {
        return testing::AssertionFailure() << "did not return the destination";
    }
    std::vector<unsigned char> expected(kBuffer, kGuardByte);
    std::memcpy(expected.data() + at, copied, size);
    if (destination != expected) {
        return testing::AssertionFailure() << size << " bytes from +" << from << " to +" << to;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult FillsExactly(std::size_t size, std::size_t to, int value) {
    std::vector<unsigned char> destination(kBuffer, kGuardByte);
    const std::size_t at = AlignedIndex(destination, kGuard, to);
    if (FreestandingMemset(destination.data() + at, value, size) != destination.data() + at) {
        return testing::AssertionFailure() << "did not return the destination";
    }
    std::vector<unsigned char> expected(kBuffer, kGuardByte);
    std::memset(expected.data() + at, value, size);
    if (destination != expected) {
        return testing::AssertionFailure() << size << " bytes of " << value << " at +" << to;
    }
    return testing::AssertionSuccess();
}

TEST(Freestanding, MemcpyCopiesExactlyTheBytes) {
    const std::vector<unsigned char> source = Pattern();
    for (const std::size_t size : Sizes()) {
        for (std::size_t from = 0; from < kAlignments; ++from) {
            for (std::size_t to = 0; to < kAlignments; ++to) {
                ASSERT_TRUE(CopiesExactly(source, size, from, to));
            }
        }
    }
}

// Only the value's low byte counts.
TEST(Freestanding, MemsetFillsExactlyTheBytes) {
    for (const std::size_t size : Sizes()) {
        for (std::size_t to = 0; to < kAlignments; ++to) {
            for (const int value : {0, 0x5A, 0xFF, -1, 0x15A}) {
                ASSERT_TRUE(FillsExactly(size, to, value));
            }
        }
    }
}

TEST(Freestanding, StrlenCountsUpToTheFirstZero) {
    std::vector<unsigned char> bytes = Pattern();  // text follows past the zero
    for (const std::size_t size : Sizes()) {
        for (std::size_t at = 0; at < kAlignments; ++at) {
            const std::size_t start = AlignedIndex(bytes, 0, at);
            const unsigned char kept = bytes[start + size];
            bytes[start + size] = '\0';
            const auto* text = reinterpret_cast<const char*>(bytes.data() + start);

            ASSERT_EQ(FreestandingStrlen(text), std::strlen(text)) << size << " bytes at +" << at;
            bytes[start + size] = kept;
        }
    }
}

}  // namespace
