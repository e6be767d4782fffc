/* The floor for the start-up benchmark on Windows: the same bytes in the same
   WriteFile calls from the image's own entry point, with no C runtime, and
   nothing else. Built once per program, from that program's expected lines. */
#include <windows.h>
#include "expected_lines.h"

void DuoStart(void) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
#define WRITE_LINE(line) (void)WriteFile(out, (line), sizeof(line) - 1, &written, NULL);
    EXPECTED_LINES(WRITE_LINE)
    ExitProcess(0);
}
