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
    return tests::Counting().memory ? static_cast<char*>(std::malloc(size)) : nullptr;
}

void FreeBytes(char* bytes) noexcept { std::free(bytes); }

}  // namespace platform::system
