#pragma once

namespace tests {

// An open file as the OS names it: a HANDLE on Windows, a descriptor elsewhere.
#if defined(_WIN32)
using OsFile = void*;
#else
using OsFile = int;
#endif

// Points the process's standard output, the OS's own (below any C runtime's
// buffering), at `target`, a file the caller keeps open, for as long as this
// lives or until Restore(), then puts the original back. One implementation
// per OS: tests/posix/, tests/windows/.
class StdoutRedirect {
public:
    explicit StdoutRedirect(OsFile target) noexcept;
    ~StdoutRedirect() { Restore(); }
    StdoutRedirect(const StdoutRedirect&) = delete;
    StdoutRedirect& operator=(const StdoutRedirect&) = delete;
    StdoutRedirect(StdoutRedirect&&) = delete;
    StdoutRedirect& operator=(StdoutRedirect&&) = delete;

    [[nodiscard]] bool Started() const noexcept { return started_; }
    void Restore() noexcept;

private:
    bool started_ = false;
    OsFile saved_;
};

}  // namespace tests
