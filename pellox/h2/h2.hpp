#pragma once

namespace h2 {

// Prints "FuncB" on a line of its own.
void FuncB() noexcept;

}  // namespace h2
