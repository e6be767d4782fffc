/* The one way our code includes <windows.h>: without its rarely used parts,
   and without the min and max macros, which break
   std::numeric_limits<T>::max() and std::min. (MinGW's C++ library defines
   NOMINMAX on its own; the Windows SDK's headers do not.) */
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
