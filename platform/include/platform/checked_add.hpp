#pragma once

#include <cstdint>

namespace platform {

// The sum of a checked addition: `value` is always the two's-complement
// wrapped sum, `ok` tells whether it is also the exact one.
struct CheckedSum {
    std::int64_t value;
    bool ok;
};

// Adds without undefined behaviour for any operands: unsigned arithmetic wraps
// by definition, and converting back to signed is modular since C++20. The sum
// overflowed exactly when both operands share a sign that the sum lacks.
constexpr CheckedSum CheckedAdd(std::int64_t a, std::int64_t b) noexcept {
    const auto value =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    const bool operands_agree = (a < 0) == (b < 0);
    const bool sum_disagrees = (value < 0) != (a < 0);
    return {value, !(operands_agree && sum_disagrees)};
}

}  // namespace platform
