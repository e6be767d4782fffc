/* The floor for the start-up benchmark: the same bytes in the same two write
   calls, with nothing else. */
#include <unistd.h>

int main(void) {
    (void)write(STDOUT_FILENO, "overflow occured\n", 17);
    (void)write(STDOUT_FILENO, "value  -9223372036854775808\n", 28);
    return 0;
}
