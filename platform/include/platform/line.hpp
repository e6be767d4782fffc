#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/decimal.hpp"

namespace platform {

// A number on a line: any signed 64-bit integer type (std::int64_t is long on
// some platforms and long long on others; both are welcome everywhere).
template <typename T>
concept Int64 = std::signed_integral<T> && sizeof(T) == sizeof(std::int64_t);

// A line is made of texts and of signed 64-bit numbers. Anything else (bool,
// char, int, unsigned, floating point, nullptr) is refused at compile time
// instead of being converted silently.
template <typename T>
concept LineOperand = Int64<T> ||
    (std::convertible_to<const T&, std::string_view> && !std::is_null_pointer_v<T>);

namespace detail {

constexpr std::string_view AsText(std::string_view text) noexcept { return text; }
// A null pointer is no text at all: written as an empty one, never read.
constexpr std::string_view AsText(const char* text) noexcept {
    return text == nullptr ? std::string_view{} : std::string_view{text};
}
template <Int64 Number>
constexpr DecimalText AsText(Number number) noexcept {
    return DecimalText(static_cast<std::int64_t>(number));
}

constexpr std::string_view View(std::string_view text) noexcept { return text; }
constexpr std::string_view View(const DecimalText& number) noexcept { return number.View(); }
// The digits of a temporary are gone by the time the view is used.
std::string_view View(const DecimalText&& number) = delete;

// The texts of one line, for the length of a call: never none, so that the
// line's size, which counts one separator or LF per text, always holds the
// LF. Made only from an array of one or more texts.
class Texts {
public:
    template <std::size_t Count>
    requires(Count > 0) constexpr explicit Texts(const std::array<std::string_view, Count>& texts) noexcept
        : texts_(texts) {}

    [[nodiscard]] constexpr std::span<const std::string_view> List() const noexcept { return texts_; }

private:
    std::span<const std::string_view> texts_;
};

// Calls `use` with the line's pieces as texts: numbers' digits are held in a
// local tuple, alive for the whole call.
template <typename Use, typename... Operands>
requires(sizeof...(Operands) > 0) constexpr auto WithTexts(Use use, const Operands&... operands) noexcept {
    const std::tuple texts{AsText(operands)...};
    return std::apply(
        [&use](const auto&... text) {
            const std::array<std::string_view, sizeof...(Operands)> views{View(text)...};
            return use(Texts(views));
        },
        texts);
}

// One space between neighbours and one LF at the end: as many extra bytes as
// there are texts.
constexpr std::size_t LineSize(Texts texts) noexcept {
    const auto list = texts.List();
    return std::accumulate(list.begin(), list.end(), list.size(),
                           [](std::size_t size, std::string_view text) { return size + text.size(); });
}

// `out` holds at least LineSize(texts) bytes: every caller checks that first,
// so the bytes are placed through a plain pointer, not through span's
// indexing, whose checks under _GLIBCXX_ASSERTIONS would report through the
// C++ runtime library that the programs must not load.
constexpr void FormLine(Texts texts, std::span<char> out) noexcept {
    char* next = out.data();
    bool first = true;
    for (const std::string_view text : texts.List()) {
        if (!first) {
            *next++ = ' ';
        }
        first = false;
        next = std::char_traits<char>::copy(next, text.data(), text.size()) + text.size();
    }
    *next = '\n';
}

void WriteLine(Texts texts) noexcept;

// Writes the line in one write when `memory` holds it, else in pieces (when
// there was no memory for a long line). WriteLine's last step.
void WriteLineIn(Texts texts, std::span<char> memory) noexcept;

}  // namespace detail

// Forms the line into `out` when it fits there and returns its size in bytes;
// a line that does not fit leaves `out` untouched.
template <LineOperand First, LineOperand... Rest>
constexpr std::size_t FormLine(std::span<char> out, const First& first, const Rest&... rest) noexcept {
    return detail::WithTexts(
        [out](detail::Texts texts) {
            const std::size_t size = detail::LineSize(texts);
            if (size <= out.size()) {
                detail::FormLine(texts, out);
            }
            return size;
        },
        first, rest...);
}

// Writes one line to standard output in a single write. The result of the
// write is ignored: a failed write never ends the program.
template <LineOperand First, LineOperand... Rest>
void WriteLine(const First& first, const Rest&... rest) noexcept {
    detail::WithTexts([](detail::Texts texts) { detail::WriteLine(texts); }, first, rest...);
}

}  // namespace platform
