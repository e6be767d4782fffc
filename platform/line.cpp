#include <array>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/line.hpp"
#include "stdout.hpp"

namespace platform::detail {

namespace {

struct FreeBytes {
    void operator()(char* bytes) const noexcept { std::free(bytes); }
};

}  // namespace

void WriteLine(std::initializer_list<std::string_view> texts) noexcept {
    const std::size_t size = LineSize(texts);

    // The common case: a short line, formed on the stack.
    constexpr std::size_t kStackLine = 256;
    if (size <= kStackLine) {
        std::array<char, kStackLine> line{};
        FormLine(texts, line);
        WriteToStdout({line.data(), size});
        return;
    }

    // A longer line still goes out whole, in one write. malloc rather than
    // new, which would bring in the C++ runtime for this alone.
    const std::unique_ptr<char, FreeBytes> line{static_cast<char*>(std::malloc(size))};
    if (line) {
        FormLine(texts, {line.get(), size});
        WriteToStdout({line.get(), size});
        return;
    }

    // Out of memory: better the line in pieces than lost.
    bool first = true;
    for (const std::string_view text : texts) {
        if (!first) {
            WriteToStdout(" ");
        }
        first = false;
        WriteToStdout(text);
    }
    WriteToStdout("\n");
}

}  // namespace platform::detail
