/* The floor for the start-up benchmark on POSIX: a C program that makes the
   same write calls with the same bytes, and nothing else. Built once per
   program, from that program's expected lines. */
#include <unistd.h>

#include "expected_lines.h"

int main(void) {
    /* Results unused, as in the programs (cast so no C library complains). */
#define WRITE_LINE(line) (void)!write(STDOUT_FILENO, (line), sizeof(line) - 1);
    EXPECTED_LINES(WRITE_LINE)
    return 0;
}
