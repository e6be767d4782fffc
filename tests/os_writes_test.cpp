// The line writer over the real door to the OS: write boundaries seen where
// each write call arrives as a message of its own (a SOCK_SEQPACKET socket
// on POSIX, a message-mode named pipe on Windows), and on Windows the
// process heap it takes long lines' memory from.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/line.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// Large enough for any message of these tests in one read.
constexpr std::size_t kLargestMessage = 65'536;

#if defined(_WIN32)

// Points standard output at the client end of a message-mode named pipe
// until Release() puts the original back and returns the messages.
class MessageStdout {
public:
    MessageStdout() noexcept {
        const std::wstring name = L"\\\\.\\pipe\\duo-os-writes-" + std::to_wstring(GetCurrentProcessId());
        server_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0,
                                   static_cast<DWORD>(kLargestMessage), 0, nullptr);
        if (server_ == INVALID_HANDLE_VALUE) {
            return;
        }
        client_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        saved_ = GetStdHandle(STD_OUTPUT_HANDLE);
        started_ = client_ != INVALID_HANDLE_VALUE && SetStdHandle(STD_OUTPUT_HANDLE, client_) != FALSE;
    }
    ~MessageStdout() { (void)Release(); }
    MessageStdout(const MessageStdout&) = delete;
    MessageStdout& operator=(const MessageStdout&) = delete;
    MessageStdout(MessageStdout&&) = delete;
    MessageStdout& operator=(MessageStdout&&) = delete;

    [[nodiscard]] bool Started() const noexcept { return started_; }

    // Each ReadFile of a message-mode pipe gives one message; with the client
    // end closed, the last read fails.
    std::vector<std::string> Release() {
        std::vector<std::string> messages;
        if (started_) {
            (void)SetStdHandle(STD_OUTPUT_HANDLE, saved_);
            started_ = false;
        }
        if (client_ != INVALID_HANDLE_VALUE) {
            (void)CloseHandle(client_);
            client_ = INVALID_HANDLE_VALUE;
        }
        if (server_ != INVALID_HANDLE_VALUE) {
            std::vector<char> message(kLargestMessage);
            DWORD got = 0;
            while (ReadFile(server_, message.data(), static_cast<DWORD>(message.size()), &got, nullptr) !=
                   FALSE) {
                messages.emplace_back(message.data(), got);
            }
            (void)CloseHandle(server_);
            server_ = INVALID_HANDLE_VALUE;
        }
        return messages;
    }

private:
    bool started_ = false;
    HANDLE server_ = INVALID_HANDLE_VALUE;
    HANDLE client_ = INVALID_HANDLE_VALUE;
    HANDLE saved_ = nullptr;
};

#else

// Points standard output at one end of a SOCK_SEQPACKET socket pair until
// Release() puts the original back and returns the messages.
class MessageStdout {
public:
    MessageStdout() noexcept {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_.data()) != 0) {
            ends_ = {-1, -1};
            return;
        }
        saved_ = dup(STDOUT_FILENO);
        started_ = saved_ >= 0 && dup2(ends_[0], STDOUT_FILENO) == STDOUT_FILENO;
    }
    ~MessageStdout() { (void)Release(); }
    MessageStdout(const MessageStdout&) = delete;
    MessageStdout& operator=(const MessageStdout&) = delete;
    MessageStdout(MessageStdout&&) = delete;
    MessageStdout& operator=(MessageStdout&&) = delete;

    [[nodiscard]] bool Started() const noexcept { return started_; }

    // Each recv gives one message; with the writing end closed, the last
    // gives none.
    std::vector<std::string> Release() {
        std::vector<std::string> messages;
        if (started_) {
            (void)dup2(saved_, STDOUT_FILENO);
            started_ = false;
        }
        for (int* fd : {&saved_, &ends_.front()}) {
            if (*fd >= 0) {
                (void)close(*fd);
                *fd = -1;
            }
        }
        if (ends_[1] >= 0) {
            std::vector<char> message(kLargestMessage);
            ssize_t got = 0;
            while ((got = recv(ends_[1], message.data(), message.size(), 0)) > 0) {
                messages.emplace_back(message.data(), static_cast<std::size_t>(got));
            }
            (void)close(ends_[1]);
            ends_[1] = -1;
        }
        return messages;
    }

private:
    bool started_ = false;
    std::array<int, 2> ends_{-1, -1};
    int saved_ = -1;
};

#endif

// What a failure shows in place of kilobytes of text.
std::vector<std::size_t> Sizes(const std::vector<std::string>& messages) {
    std::vector<std::size_t> sizes(messages.size());
    std::transform(messages.begin(), messages.end(), sizes.begin(),
                   [](const std::string& message) { return message.size(); });
    return sizes;
}

// Past the 256 bytes formed on the stack, a line is formed in memory from
// the OS and still goes out in one write, longer than the pieces a Windows
// console gets.
TEST(OsWrites, LongLineIsOneWrite) {
    const std::string text(10'000, 'x');
    MessageStdout messages;
    ASSERT_TRUE(messages.Started());
    platform::WriteLine("value", text);
    const std::vector<std::string> written = messages.Release();
    EXPECT_EQ(Sizes(written), std::vector<std::size_t>{text.size() + 7});
    EXPECT_TRUE(written.size() == 1 && written.front() == "value " + text + "\n");
}

#if defined(_WIN32)

// The blocks in use on the process heap, where the line writer takes its
// memory; nothing when the heap cannot be walked to its end.
std::optional<std::size_t> BusyHeapBlocks() {
    HANDLE heap = GetProcessHeap();
    if (HeapLock(heap) == FALSE) {
        return std::nullopt;
    }
    std::size_t busy = 0;
    PROCESS_HEAP_ENTRY entry{};  // no data yet: from the start
    while (HeapWalk(heap, &entry) != FALSE) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
            ++busy;
        }
    }
    const bool walked = GetLastError() == ERROR_NO_MORE_ITEMS;
    (void)HeapUnlock(heap);
    return walked ? std::optional{busy} : std::nullopt;
}

// Each long line's memory goes back to the heap. The lines are past the
// 16 KB the low-fragmentation heap serves, so each is a block of its own, and
// go to the null device.
TEST(OsWrites, LongLinesLeaveNoMemoryTaken) {
    HANDLE null_device = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    ASSERT_NE(SetStdHandle(STD_OUTPUT_HANDLE, null_device), FALSE);

    const std::string text(20'000, 'x');
    platform::WriteLine(text);  // whatever the first write sets up for good
    const std::optional<std::size_t> before = BusyHeapBlocks();
    for (int line = 0; line < 100; ++line) {
        platform::WriteLine(text);
    }
    const std::optional<std::size_t> after = BusyHeapBlocks();

    (void)SetStdHandle(STD_OUTPUT_HANDLE, saved);
    (void)CloseHandle(null_device);
    ASSERT_TRUE(before.has_value() && after.has_value()) << "the process heap could not be walked";
    ASSERT_GT(*before, 0U);
    EXPECT_LE(*after, *before);
}

#endif

}  // namespace
