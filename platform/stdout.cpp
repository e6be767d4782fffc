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

// By default two kinds of failed write end the process before write returns.
// Ignored, each merely fails the write, and the failure is ignored like any
// other:
// - SIGPIPE: a pipe or socket whose reader is gone (the write fails, EPIPE);
// - SIGXFSZ: a file at the size limit, RLIMIT_FSIZE or `ulimit -f` (EFBIG).
// SIGTTOU, for a background job writing to a terminal set to `tostop`, stops
// the process rather than ending it; job control resumes it, so it stays.
// Runs once as the process starts, in every program that writes through here.
[[gnu::constructor]] void SurviveFailedWrites() noexcept {
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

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
