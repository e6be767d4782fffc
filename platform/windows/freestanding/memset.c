/* memset for the programs without a C runtime (see platform/CMakeLists.txt). */
#include <stddef.h>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#pragma function(memset)
#endif

/* NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming) */
void* memset(void* destination, int value, size_t size) {
    void* const result = destination;
#if defined(_MSC_VER) && !defined(__clang__)
    __stosb((unsigned char*)destination, (unsigned char)value, size);
#else
    /* rep stosb, written as such so that the compiler cannot turn it back
       into a call to memset. */
    __asm__ volatile("rep stosb" : "+D"(destination), "+c"(size) : "a"(value) : "memory");
#endif
    return result;
}
/* NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming) */
