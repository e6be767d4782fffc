#include "system.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace platform::system {

namespace {

// Linux moves at most 0x7ffff000 bytes in one write and macOS refuses more
// than INT_MAX: a larger span goes in pieces rather than cut short.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30U;

}  // namespace

void WriteToStdout(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const std::size_t size = std::min(bytes.size(), kLargestWrite);
        // Its result is ignored on purpose (some C libraries insist it be used).
        [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, bytes.data(), size);
        bytes.remove_prefix(size);
    }
}

// malloc rather than new, which would bring in the C++ runtime for this alone.
char* AllocateBytes(std::size_t size) noexcept { return static_cast<char*>(std::malloc(size)); }

void FreeBytes(char* bytes) noexcept { std::free(bytes); }

}  // namespace platform::system
