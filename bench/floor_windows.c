/* The floor for the start-up benchmark on Windows: the same bytes in the same
   two WriteFile calls from the image's own entry point, with no C runtime,
   and nothing else. Built once per program (FLOOR_SOMETHING or FLOOR_PELLOX). */
#include <windows.h>

#if defined(FLOOR_SOMETHING)
#define FIRST "overflow occured\n"
#define SECOND "value  -9223372036854775808\n"
#else
#define FIRST "FuncA\n"
#define SECOND "FuncB\n"
#endif

void DuoStart(void) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    (void)WriteFile(out, FIRST, sizeof FIRST - 1, &written, NULL);
    (void)WriteFile(out, SECOND, sizeof SECOND - 1, &written, NULL);
    ExitProcess(0);
}
