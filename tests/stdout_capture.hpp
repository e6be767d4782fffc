#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tests {

// Points the process's standard output (the OS handle or descriptor, below
// any C runtime buffering) at a fresh temporary file, in the user's own
// temporary folder, until Release() puts the original back.
class StdoutCapture {
public:
    StdoutCapture() noexcept;
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    StdoutCapture(StdoutCapture&&) = delete;
    StdoutCapture& operator=(StdoutCapture&&) = delete;

    [[nodiscard]] bool Started() const noexcept { return started_; }

    // Restores standard output first, so that whatever the caller reports
    // next reaches the real one, then returns what was written meanwhile.
    std::string Release();

private:
    bool started_ = false;
#if defined(_WIN32)
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE saved_ = nullptr;
#else
    int file_ = -1;
    int saved_ = -1;
#endif
};

}  // namespace tests
