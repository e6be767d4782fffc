/* Found before MinGW-w64's <windows.h> by the check windows.sdk_minmax: the
   same header, and then min and max as function-like macros unless NOMINMAX
   is defined, as the Windows SDK's <windows.h> defines them in C++ too
   (MinGW-w64's does so only in C). */
#ifndef DUO_SDK_MINMAX_WINDOWS_H
#define DUO_SDK_MINMAX_WINDOWS_H
#include_next <windows.h>
#ifndef NOMINMAX
#ifndef max
#define max(a, b) (((a) > (b)) ? (a) : (b))
#endif
#ifndef min
#define min(a, b) (((a) < (b)) ? (a) : (b))
#endif
#endif
#endif
