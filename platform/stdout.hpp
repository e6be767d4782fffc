#pragma once

#include <string_view>

namespace platform {

// Hands the bytes to the process's standard output as they are, ignoring the
// outcome. The only door to the operating system.
void WriteToStdout(std::string_view bytes) noexcept;

}  // namespace platform
