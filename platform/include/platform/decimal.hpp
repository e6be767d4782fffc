#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// The decimal form of a signed 64-bit integer, held by value so that it needs
// no heap: at most 20 characters, as in "-9223372036854775808".
class DecimalText {
public:
    // No number: no digits.
    constexpr DecimalText() noexcept = default;
    constexpr explicit DecimalText(std::int64_t number) noexcept {
        // Work on the magnitude as unsigned: negating the most negative value
        // as signed would overflow. The 20 places always suffice, so they are
        // filled through a plain pointer, free of checks that would report
        // through the C++ runtime (see line.cpp).
        const auto bits = static_cast<std::uint64_t>(number);
        std::uint64_t magnitude = number < 0 ? 0 - bits : bits;
        char* const digits = digits_.data();
        do {
            digits[--first_] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0) {
            digits[--first_] = '-';
        }
    }

    // The digits, for as long as this object lives. Only a named object has
    // them: a view of a temporary's digits would dangle at once, so there is
    // neither an implicit conversion nor a View() of an rvalue.
    [[nodiscard]] constexpr std::string_view View() const& noexcept {
        return {digits_.data() + first_, digits_.size() - first_};
    }
    [[nodiscard]] std::string_view View() const&& = delete;

private:
    std::array<char, 20> digits_{};
    std::size_t first_ = digits_.size();
};

}  // namespace platform
