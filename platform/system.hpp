#pragma once

#include <cstddef>
#include <string_view>

// The platform layer's door to the operating system: one implementation per
// OS, in posix/ and windows/, chosen by the build.
namespace platform::system {

// The most handed to the OS in one write: neither takes much over 2 GiB.
inline constexpr std::size_t kLargestWrite = std::size_t{1} << 30U;

// Hands at most kLargestWrite bytes to the process's standard output in one
// call (a Windows console gets them in pieces), as they are, and ignores the
// outcome.
void WriteToStdout(std::string_view bytes) noexcept;

// Memory for a line too long for the stack; nullptr when there is none.
[[nodiscard]] char* AllocateBytes(std::size_t size) noexcept;
void FreeBytes(char* bytes) noexcept;

}  // namespace platform::system
