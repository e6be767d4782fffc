#pragma once

#include <cstddef>
#include <string_view>

// The OS file: what the platform layer asks of the operating system. One
// implementation per OS (posix/system.cpp, windows/system.cpp), chosen by
// the build; the tests have one more (tests/counting_system.cpp).
namespace platform::system {

// Hands the bytes to the process's standard output as they are, in one
// write call unless the OS takes fewer in one (then in pieces, each OS's
// file knows its limits), nothing for none, and ignores the outcome.
void WriteToStdout(std::string_view bytes) noexcept;

// Memory for a line too long for the stack; nullptr when there is none.
// FreeBytes takes nullptr too.
[[nodiscard]] char* AllocateBytes(std::size_t size) noexcept;
void FreeBytes(char* bytes) noexcept;

}  // namespace platform::system
