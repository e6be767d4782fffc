#include "platform/line.hpp"

#include <array>
#include <cstddef>
#include <numeric>
#include <span>
#include <string>
#include <string_view>

#include "system.hpp"

namespace platform::detail {

namespace {

// Short lines, our programs' among them, are formed on the stack and need
// no memory. Well within the one page a frame of ours may take.
constexpr std::size_t kStackLine = 256;

// Out of memory for a long line: better in pieces than lost. Each text, each
// space and the LF is a write of its own; nothing empty is handed over.
void WriteInPieces(std::span<const Operand> operands) noexcept {
    bool first = true;
    for (const Operand& operand : operands) {
        if (!first) {
            system::WriteToStdout(" ");
        }
        first = false;
        if (const std::string_view text = operand.Text(); !text.empty()) {
            system::WriteToStdout(text);
        }
    }
    system::WriteToStdout("\n");
}

}  // namespace

// The line is formed once, where it fits: on the stack, else in memory from
// the OS; then it goes to the OS file in one call. WriteLine hands at least
// one operand, so the size, a byte per operand for the spaces between them
// and the LF, always holds the LF.
void WriteOperands(std::span<const Operand> operands) noexcept {
    const std::size_t size =
        std::accumulate(operands.begin(), operands.end(), operands.size(),
                        [](std::size_t sum, const Operand& operand) { return sum + operand.Text().size(); });

    std::array<char, kStackLine> stack_line;  // formed before it is written
    char* const heap_line = size > stack_line.size() ? system::AllocateBytes(size) : nullptr;
    char* const line = size > stack_line.size() ? heap_line : stack_line.data();
    if (line == nullptr) {
        WriteInPieces(operands);
        return;
    }

    // Through a plain pointer, not span's indexing, whose checks under
    // _GLIBCXX_ASSERTIONS would report through the C++ runtime library that
    // the programs must not load: the size above is what makes it safe.
    char* next = line;
    bool first = true;
    for (const Operand& operand : operands) {
        if (!first) {
            *next++ = ' ';
        }
        first = false;
        const std::string_view text = operand.Text();
        next = std::char_traits<char>::copy(next, text.data(), text.size()) + text.size();
    }
    *next = '\n';

    system::WriteToStdout({line, size});
    system::FreeBytes(heap_line);
}

}  // namespace platform::detail
