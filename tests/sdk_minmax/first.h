/* Forced in first by the check windows.sdk_minmax: takes away the NOMINMAX
   that MinGW's C++ library defines by itself (in bits/os_defines.h), which
   the Windows SDK's users do not get. One the build defines (duo_win32)
   stays. */
#if defined(__cplusplus) && defined(__MINGW32__) && !defined(NOMINMAX)
#include <bits/c++config.h>
#undef NOMINMAX
#endif
