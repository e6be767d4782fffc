#include "system.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace platform::system {

void WriteToStdout(std::string_view bytes) noexcept {
    // Its result is ignored on purpose (some C libraries insist it be used).
    [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, bytes.data(), bytes.size());
}

// malloc rather than new, which would bring in the C++ runtime for this alone.
char* AllocateBytes(std::size_t size) noexcept { return static_cast<char*>(std::malloc(size)); }

void FreeBytes(char* bytes) noexcept { std::free(bytes); }

}  // namespace platform::system
