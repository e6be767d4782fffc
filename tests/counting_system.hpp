#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tests {

// The tests' own OS: one more implementation of platform/system.hpp, which
// records what the line writer hands it, call by call, and can refuse
// memory.
struct CountingSystem {
    std::vector<std::string> writes;  // the bytes of each write call
    bool memory = true;               // whether AllocateBytes gives any
    std::size_t asked = 0;            // AllocateBytes calls
    std::size_t held = 0;             // blocks given and not yet freed
};

// The one the stand-in's functions use; reset by each test.
CountingSystem& Counting();

}  // namespace tests
