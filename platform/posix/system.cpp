#include "system.hpp"

#include <unistd.h>

#include <csignal>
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

namespace {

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

}  // namespace

}  // namespace platform::system
