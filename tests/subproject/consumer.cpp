// A parent's program that links our line writer, and reports the signal
// dispositions it starts with: linking duo::platform must leave them as the
// parent set them (here, the defaults).
#include <csignal>

#include "platform/line.hpp"

#if defined(_WIN32)
int main() {
    platform::WriteLine("consumer");
    return 0;
}
#else
namespace {

const char* Disposition(int signal_number) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) {
        return "unknown";
    }
    return current.sa_handler == SIG_DFL ? "default" : "changed";
}

}  // namespace

int main() {
    platform::WriteLine("SIGPIPE", Disposition(SIGPIPE));
    platform::WriteLine("SIGXFSZ", Disposition(SIGXFSZ));
    return 0;
}
#endif
