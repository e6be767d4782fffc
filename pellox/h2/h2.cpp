#include "h2.hpp"

#include "platform/line.hpp"

namespace h2 {

void FuncB() noexcept { platform::WriteLine("FuncB"); }

}  // namespace h2
