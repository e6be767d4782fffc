/* The floor for the start-up benchmark on Windows: the same bytes in the same
   two WriteFile calls from the image's own entry point, with no C runtime,
   and nothing else. Built once per program. */
#include <windows.h>

#include "floor_lines.h"

void DuoStart(void) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    (void)WriteFile(out, FIRST, sizeof FIRST - 1, &written, NULL);
    (void)WriteFile(out, SECOND, sizeof SECOND - 1, &written, NULL);
    ExitProcess(0);
}
