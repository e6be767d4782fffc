/* Where a Windows program starts: the image's entry point, in place of the C
   runtime's. The programs need nothing from a C runtime, so they load none:
   they import KERNEL32.dll alone. Written in C, because C++ does not allow a
   call to main. Nothing here runs static constructors, atexit handlers or TLS
   callbacks; the binary check fails a program that has any. */
#include <windows.h>

int main(void);

/* Windows moves an image to a random base (ASLR) only when it can relocate
   it, that is when the image has a base relocation table; the linkers write
   one only for an absolute address, and our code has none (it is all
   relative). This pointer to the entry point is one: a single relocation,
   the least that makes Windows apply ASLR. Nothing calls through it;
   DuoStart only reads it, so that no linker drops it as unused. */
void DuoStart(void);
static void (*const volatile relocated_by_windows)(void) = DuoStart;

/* The entry point (linked as such, see platform/CMakeLists.txt). */
void DuoStart(void) {
    (void)relocated_by_windows;
    /* A hard error on the device behind standard output (removed media, say)
       fails the write instead of waiting in a system message box. */
    (void)SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
    ExitProcess((UINT)main());
}

#if defined(__MINGW32__)
/* GCC and Clang for MinGW call __main at the top of main, where a runtime
   would run static constructors; there are none to run. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming) */
void __main(void) {}
#endif
