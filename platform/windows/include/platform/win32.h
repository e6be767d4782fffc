/* <windows.h> under its former name, for the units that still include it so:
   NOMINMAX and WIN32_LEAN_AND_MEAN come with the target that finds this
   header (duo_win32, platform/CMakeLists.txt). */
#pragma once

#include <windows.h>
