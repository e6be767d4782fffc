#include "stdout_redirect.hpp"

#include <unistd.h>

namespace tests {

// Standard output is descriptor 1: the target is duplicated onto it, and the
// original, kept as another descriptor meanwhile, back.
StdoutRedirect::StdoutRedirect(OsFile target) noexcept : saved_(dup(STDOUT_FILENO)) {
    started_ = saved_ >= 0 && dup2(target, STDOUT_FILENO) == STDOUT_FILENO;
}

void StdoutRedirect::Restore() noexcept {
    if (started_) {
        (void)dup2(saved_, STDOUT_FILENO);
        started_ = false;
    }
    if (saved_ >= 0) {
        (void)close(saved_);
        saved_ = -1;
    }
}

}  // namespace tests
