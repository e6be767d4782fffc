/* The floor for the start-up benchmark on POSIX: a C program that makes the
   same write calls with the same bytes, and nothing else. Built once per
   program. */
#include <unistd.h>

#include "floor_lines.h"

int main(void) {
    /* Results unused, as in the programs (held so no C library complains). */
    const ssize_t first = write(STDOUT_FILENO, FIRST, sizeof FIRST - 1);
    const ssize_t second = write(STDOUT_FILENO, SECOND, sizeof SECOND - 1);
    (void)first;
    (void)second;
    return 0;
}
