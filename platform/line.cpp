#include "platform/line.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "system.hpp"

namespace platform::detail {

namespace {

struct FreeBytes {
    void operator()(char* bytes) const noexcept { system::FreeBytes(bytes); }
};

// A span longer than one write call takes goes in pieces rather than being
// cut short.
void WriteWhole(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const std::size_t size = std::min(bytes.size(), system::kLargestWrite);
        system::WriteToStdout({bytes.data(), size});
        bytes.remove_prefix(size);
    }
}

}  // namespace

void WriteLine(Texts texts) noexcept {
    const std::size_t size = LineSize(texts);

    // The common case: a short line, formed on the stack.
    constexpr std::size_t kStackLine = 256;
    if (size <= kStackLine) {
        std::array<char, kStackLine> line;  // formed before it is written
        WriteLineIn(texts, line);
        return;
    }

    // A longer line still goes out whole, in one write, when there is memory.
    const std::unique_ptr<char, FreeBytes> line{system::AllocateBytes(size)};
    WriteLineIn(texts, line ? std::span<char>{line.get(), size} : std::span<char>{});
}

void WriteLineIn(Texts texts, std::span<char> memory) noexcept {
    const std::size_t size = LineSize(texts);
    if (size <= memory.size()) {
        FormLine(texts, memory);
        WriteWhole({memory.data(), size});
        return;
    }

    // Out of memory: better the line in pieces than lost.
    bool first = true;
    for (const std::string_view text : texts.List()) {
        if (!first) {
            WriteWhole(" ");
        }
        first = false;
        WriteWhole(text);
    }
    WriteWhole("\n");
}

}  // namespace platform::detail
