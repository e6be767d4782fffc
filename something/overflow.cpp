#include <cstdint>
#include <limits>

#include "platform/checked_add.hpp"
#include "platform/line.hpp"

int main() {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

    const auto [value, ok] = platform::CheckedAdd(kLargest, 1);
    if (!ok) {
        platform::WriteLine("overflow occured");
    }
    platform::WriteLine("value ", value);
    return 0;
}
