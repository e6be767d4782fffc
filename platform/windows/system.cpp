#include "system.hpp"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace platform::system {

namespace {

// WriteFile takes a DWORD count: a larger span goes in pieces of this size
// rather than cut short.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30U;
static_assert(kLargestWrite <= MAXDWORD, "one write must fit WriteFile's DWORD count");

// On Windows 7 a console takes each write through a 64 KB heap it shares
// with the process's other console calls, and fails one too large for what
// is left of it, losing it whole. A console shows no write boundaries, so it
// gets a long line in pieces well within that; pipes and files get it in one
// write.
constexpr std::size_t kLargestConsoleWrite = 8192;

}  // namespace

// Straight to the OS handle, below any C runtime and its text mode, which
// would turn every LF into CR LF. No failure of WriteFile ends the process
// or shows a message: a missing or closed handle, a pipe whose reader is
// gone, a read-only handle all make it return FALSE, which is ignored. On a
// handle opened for overlapped I/O, a call without an OVERLAPPED waits for
// the write to finish, so the line's memory outlives it. Only a long write
// needs to ask whether the handle is a console.
void WriteToStdout(std::string_view bytes) noexcept {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        return;  // the process was started without a standard output
    }
    DWORD mode = 0;
    const std::size_t piece = bytes.size() > kLargestConsoleWrite && GetConsoleMode(out, &mode) != FALSE
                                  ? kLargestConsoleWrite
                                  : kLargestWrite;
    while (!bytes.empty()) {
        const std::size_t size = std::min(bytes.size(), piece);
        DWORD written = 0;
        (void)WriteFile(out, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
        bytes.remove_prefix(size);
    }
}

// The process heap: there may be no C runtime to ask for malloc.
char* AllocateBytes(std::size_t size) noexcept {
    return static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size));
}

void FreeBytes(char* bytes) noexcept {
    if (bytes != nullptr) {
        (void)HeapFree(GetProcessHeap(), 0, bytes);
    }
}

}  // namespace platform::system
