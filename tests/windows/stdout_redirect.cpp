#include "stdout_redirect.hpp"

#include <windows.h>

namespace tests {

// Standard output is whatever handle GetStdHandle gives, so the process's
// own entry for it is set and set back; the handles stay their owners'.
StdoutRedirect::StdoutRedirect(OsFile target) noexcept : saved_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    started_ = SetStdHandle(STD_OUTPUT_HANDLE, target) != FALSE;
}

void StdoutRedirect::Restore() noexcept {
    if (started_) {
        (void)SetStdHandle(STD_OUTPUT_HANDLE, saved_);
        started_ = false;
    }
}

}  // namespace tests
