#pragma once

namespace h1 {

// Prints "FuncA" on a line of its own.
void FuncA() noexcept;

}  // namespace h1
