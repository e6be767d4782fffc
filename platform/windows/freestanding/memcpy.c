/* memcpy for the programs without a C runtime (see platform/CMakeLists.txt). */
#include <stddef.h>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#pragma function(memcpy)
#endif

/* NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming) */
void* memcpy(void* destination, const void* source, size_t size) {
    void* const result = destination;
#if defined(_MSC_VER) && !defined(__clang__)
    __movsb((unsigned char*)destination, (const unsigned char*)source, size);
#else
    /* rep movsb, written as such so that the compiler cannot turn it back
       into a call to memcpy. */
    __asm__ volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(size) : : "memory");
#endif
    return result;
}
/* NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming) */
