// Everything that differs between operating systems lives in this file.

#include "stdout.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#include <csignal>
#endif

namespace platform {

namespace {

#if defined(_WIN32)

// Straight to the OS handle, below the C runtime's text mode, which would
// turn every LF into CR LF.
void WriteOnce(std::string_view bytes) noexcept {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        return;  // the process was started without a standard output
    }
    DWORD written = 0;
    (void)WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

#else

void WriteOnce(std::string_view bytes) noexcept { (void)write(STDOUT_FILENO, bytes.data(), bytes.size()); }

// A reader that has gone away must not end the program: with SIGPIPE ignored,
// such a write merely fails with EPIPE, and is ignored like any other failure.
// Runs once as the process starts, in every program that writes through here.
[[gnu::constructor]] void IgnoreBrokenPipe() noexcept { (void)std::signal(SIGPIPE, SIG_IGN); }

#endif

}  // namespace

void WriteToStdout(std::string_view bytes) noexcept {
    // Neither OS takes much over 2 GiB in one call; a longer span goes in
    // pieces rather than being cut short.
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30U;
    while (!bytes.empty()) {
        const std::size_t size = std::min(bytes.size(), kLargestWrite);
        WriteOnce({bytes.data(), size});
        bytes.remove_prefix(size);
    }
}

}  // namespace platform
