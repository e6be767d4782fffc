// Part of each shipped program's own start on POSIX, compiled into the
// program rather than into duo::platform: signal dispositions belong to the
// whole process, and its children inherit them, so a library must leave them
// as its program set them.
#include <csignal>

namespace {

// By default two kinds of failed write end the process before write returns.
// Ignored, each merely fails the write, and the failure is ignored like any
// other:
// - SIGPIPE: a pipe or socket whose reader is gone (the write fails, EPIPE);
// - SIGXFSZ: a file at the size limit, RLIMIT_FSIZE or `ulimit -f` (EFBIG).
// SIGTTOU, for a background job writing to a terminal set to `tostop`, stops
// the process rather than ending it; job control resumes it, so it stays.
// Runs once as the process starts, before main.
[[gnu::constructor]] void SurviveFailedWrites() noexcept {
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace
