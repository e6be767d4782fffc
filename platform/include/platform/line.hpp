#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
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

// One operand as the writer takes it: a text, or a number with its decimal
// digits held here, so that the array of a line's operands holds every byte
// of the line for as long as the write takes.
class Operand {
public:
    constexpr explicit Operand(std::string_view text) noexcept : text_(text) {}
    // A null pointer is no text at all: written as an empty one, never read.
    constexpr explicit Operand(const char* text) noexcept
        : text_(text == nullptr ? std::string_view{} : std::string_view{text}) {}
    template <Int64 Number>
    constexpr explicit Operand(Number number) noexcept
        : digits_(static_cast<std::int64_t>(number)), number_(true) {}

    // Only a named operand's: a temporary's digits are gone at once.
    [[nodiscard]] constexpr std::string_view Text() const& noexcept {
        return number_ ? digits_.View() : text_;
    }
    [[nodiscard]] std::string_view Text() const&& = delete;

private:
    std::string_view text_;
    DecimalText digits_;
    bool number_ = false;
};

// Forms the line once and hands it to the OS file (line.cpp).
void WriteOperands(std::span<const Operand> operands) noexcept;

}  // namespace detail

// Writes one line to standard output in a single write. The result of the
// write is ignored: a failed write never ends the program.
template <LineOperand First, LineOperand... Rest>
void WriteLine(const First& first, const Rest&... rest) noexcept {
    const std::array operands{detail::Operand(first), detail::Operand(rest)...};
    detail::WriteOperands(operands);
}

}  // namespace platform
