#include "counting_system.hpp"

#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "system.hpp"

namespace tests {

CountingSystem& Counting() {
    static CountingSystem system;
    return system;
}

}  // namespace tests

namespace platform::system {

void WriteToStdout(std::string_view bytes) noexcept { tests::Counting().writes.emplace_back(bytes); }

char* AllocateBytes(std::size_t size) noexcept {
    tests::CountingSystem& system = tests::Counting();
    ++system.asked;
    if (!system.memory) {
        return nullptr;
    }
    auto* bytes = static_cast<char*>(std::malloc(size));
    if (bytes != nullptr) {
        ++system.held;
    }
    return bytes;
}

void FreeBytes(char* bytes) noexcept {
    if (bytes != nullptr) {
        --tests::Counting().held;
        std::free(bytes);
    }
}

}  // namespace platform::system
