/* The floor for the start-up benchmark: the same bytes in the same two write
   calls, with nothing else. */
#include <unistd.h>

int main(void) {
    (void)write(STDOUT_FILENO, "FuncA\n", 6);
    (void)write(STDOUT_FILENO, "FuncB\n", 6);
    return 0;
}
