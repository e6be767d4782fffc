// The line writer over the real OS file: each write call seen as it reaches
// the OS, where every write arrives as a message of its own (a
// SOCK_SEQPACKET socket pair on POSIX, a message-mode named pipe on
// Windows), and on Windows the process heap that long lines' memory comes
// from.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/line.hpp"
#include "stdout_redirect.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Room for the longest line of these tests in one message.
constexpr std::size_t kLargestMessage = std::size_t{256} * 1024;

#if defined(_WIN32)

// A message-mode named pipe. Writer() is its client end, for standard
// output; Messages() closes it and returns what arrived, one string a write.
class MessageChannel {
public:
    MessageChannel() noexcept {
        const std::wstring name = L"\\\\.\\pipe\\duo-os-writes-" + std::to_wstring(GetCurrentProcessId());
        server_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0,
                                   static_cast<DWORD>(kLargestMessage), 0, nullptr);
        if (server_ != INVALID_HANDLE_VALUE) {
            writer_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        }
    }
    ~MessageChannel() {
        for (HANDLE* end : {&writer_, &server_}) {
            if (*end != INVALID_HANDLE_VALUE) {
                (void)CloseHandle(*end);
            }
        }
    }
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;
    MessageChannel(MessageChannel&&) = delete;
    MessageChannel& operator=(MessageChannel&&) = delete;

    [[nodiscard]] bool Open() const noexcept { return writer_ != INVALID_HANDLE_VALUE; }
    [[nodiscard]] tests::OsFile Writer() const noexcept { return writer_; }

    // Each ReadFile of a message-mode pipe gives one message; with the client
    // end closed, the last read fails.
    std::vector<std::string> Messages() {
        (void)CloseHandle(writer_);
        writer_ = INVALID_HANDLE_VALUE;
        std::vector<std::string> messages;
        std::vector<char> message(kLargestMessage);
        DWORD got = 0;
        while (ReadFile(server_, message.data(), static_cast<DWORD>(message.size()), &got, nullptr) !=
               FALSE) {
            messages.emplace_back(message.data(), got);
        }
        return messages;
    }

private:
    HANDLE server_ = INVALID_HANDLE_VALUE;
    HANDLE writer_ = INVALID_HANDLE_VALUE;
};

#else

// A SOCK_SEQPACKET socket pair. Writer() is one end, for standard output;
// Messages() closes it and returns what arrived at the other, one string a
// write.
class MessageChannel {
public:
    MessageChannel() noexcept {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_.data()) != 0) {
            ends_ = {-1, -1};
            return;
        }
        // A message larger than the sending buffer is refused whole.
        const int room = static_cast<int>(kLargestMessage);
        (void)setsockopt(ends_[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    }
    ~MessageChannel() {
        for (const int end : ends_) {
            if (end >= 0) {
                (void)close(end);
            }
        }
    }
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;
    MessageChannel(MessageChannel&&) = delete;
    MessageChannel& operator=(MessageChannel&&) = delete;

    [[nodiscard]] bool Open() const noexcept { return ends_[0] >= 0; }
    [[nodiscard]] tests::OsFile Writer() const noexcept { return ends_[0]; }

    // Each recv gives one message; with the writing end closed, the last
    // gives none.
    std::vector<std::string> Messages() {
        (void)close(ends_[0]);
        ends_[0] = -1;
        std::vector<std::string> messages;
        std::vector<char> message(kLargestMessage);
        ssize_t got = 0;
        while ((got = recv(ends_[1], message.data(), message.size(), 0)) > 0) {
            messages.emplace_back(message.data(), static_cast<std::size_t>(got));
        }
        return messages;
    }

private:
    std::array<int, 2> ends_{-1, -1};
};

#endif

// What a failure shows in place of kilobytes of text.
std::vector<std::size_t> Sizes(const std::vector<std::string>& messages) {
    std::vector<std::size_t> sizes(messages.size());
    std::transform(messages.begin(), messages.end(), sizes.begin(),
                   [](const std::string& message) { return message.size(); });
    return sizes;
}

// Each line reaches the OS as one write of exactly its bytes: our programs'
// line, formed on the stack; lines formed in memory from the OS, longer than
// the pieces a Windows console gets and than a pipe's usual 64 KiB.
TEST(OsWrites, EachLineIsOneWriteOfItsBytes) {
    const std::string console_text(10'000, 'x');
    const std::string long_text(100'000, 'x');
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[] { platform::WriteLine("value ", kMin); }, "value  -9223372036854775808\n"},
        {[&] { platform::WriteLine("value", console_text); }, "value " + console_text + "\n"},
        {[&] { platform::WriteLine(long_text, std::int64_t{1}); }, long_text + " 1\n"},
    };
    for (const auto& [write, line] : cases) {
        MessageChannel channel;
        ASSERT_TRUE(channel.Open());
        tests::StdoutRedirect redirect(channel.Writer());
        ASSERT_TRUE(redirect.Started());
        write();
        redirect.Restore();
        const std::vector<std::string> messages = channel.Messages();
        EXPECT_EQ(Sizes(messages), std::vector<std::size_t>{line.size()});
        EXPECT_TRUE(messages.size() == 1 && messages.front() == line) << "the bytes of " << line.size();
    }
}

#if defined(_WIN32)

// The blocks in use on the process heap, where the OS file takes long
// lines' memory; nothing when the heap cannot be walked to its end.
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
    tests::StdoutRedirect redirect(null_device);
    ASSERT_TRUE(redirect.Started());

    const std::string text(20'000, 'x');
    platform::WriteLine(text);  // whatever the first write sets up for good
    const std::optional<std::size_t> before = BusyHeapBlocks();
    for (int line = 0; line < 100; ++line) {
        platform::WriteLine(text);
    }
    const std::optional<std::size_t> after = BusyHeapBlocks();

    redirect.Restore();
    (void)CloseHandle(null_device);
    ASSERT_TRUE(before.has_value() && after.has_value()) << "the process heap could not be walked";
    ASSERT_GT(*before, 0U);
    EXPECT_LE(*after, *before);
}

#endif

}  // namespace
