#pragma once

#include <string>
#include <vector>

namespace tests {

// A stand-in for the platform layer's door to the OS (platform/system.hpp)
// that records each write call and can refuse memory: what the line writer
// hands the OS, call by call.
struct CountingSystem {
    std::vector<std::string> writes;
    bool memory = true;
};

// The one the stand-in's functions use; reset by each test.
CountingSystem& Counting();

}  // namespace tests
