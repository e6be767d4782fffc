#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/decimal.hpp"

namespace platform {

// A line is made of texts and of numbers that are exactly std::int64_t.
// Anything else (bool, char, int, ...) is refused at compile time instead of
// being converted silently.
template <typename T>
concept LineOperand = std::same_as<T, std::int64_t> ||
    (std::convertible_to<const T&, std::string_view> && !std::is_null_pointer_v<T>);

namespace detail {

constexpr std::string_view AsText(std::string_view text) noexcept { return text; }
constexpr DecimalText AsText(std::int64_t number) noexcept { return DecimalText(number); }

// One space between neighbours and one LF at the end: as many extra bytes as
// there are texts.
constexpr std::size_t LineSize(std::initializer_list<std::string_view> texts) noexcept {
    return std::accumulate(texts.begin(), texts.end(), texts.size(),
                           [](std::size_t size, std::string_view text) { return size + text.size(); });
}

// `out` holds at least LineSize(texts) bytes.
constexpr void FormLine(std::initializer_list<std::string_view> texts, std::span<char> out) noexcept {
    std::size_t next = 0;
    bool first = true;
    for (const std::string_view text : texts) {
        if (!first) {
            out[next++] = ' ';
        }
        first = false;
        std::char_traits<char>::copy(&out[next], text.data(), text.size());
        next += text.size();
    }
    out[next] = '\n';
}

constexpr std::size_t FormLineIfItFits(std::initializer_list<std::string_view> texts,
                                       std::span<char> out) noexcept {
    const std::size_t size = LineSize(texts);
    if (size <= out.size()) {
        FormLine(texts, out);
    }
    return size;
}

void WriteLine(std::initializer_list<std::string_view> texts) noexcept;

}  // namespace detail

// Forms the line into `out` when it fits there and returns its size in bytes;
// a line that does not fit leaves `out` untouched.
template <LineOperand First, LineOperand... Rest>
constexpr std::size_t FormLine(std::span<char> out, const First& first, const Rest&... rest) noexcept {
    // The numbers' texts are temporaries: they live only until the end of
    // this statement, so the whole line is formed within it.
    return detail::FormLineIfItFits({detail::AsText(first), detail::AsText(rest)...}, out);
}

// Writes one line to standard output in a single write. The result of the
// write is ignored: a failed write never ends the program.
template <LineOperand First, LineOperand... Rest>
void WriteLine(const First& first, const Rest&... rest) noexcept {
    // As in FormLine, the numbers' texts live until the end of this statement.
    detail::WriteLine({detail::AsText(first), detail::AsText(rest)...});
}

}  // namespace platform
