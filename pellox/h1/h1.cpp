#include "h1.hpp"

#include "platform/line.hpp"

namespace h1 {

void FuncA() noexcept { platform::WriteLine("FuncA"); }

}  // namespace h1
