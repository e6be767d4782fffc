/* What compilers expect of a C runtime even in code that never calls it: they
   turn copies and fills into calls to memcpy and memset, and the length of a
   text not known at compile time into one to strlen. Without a C
   runtime, these are ours. Stack probes (___chkstk_ms) come from libgcc. */
#include <stddef.h>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#pragma function(memcpy, memset, strlen)
#define DUO_COPY_FORWARD(d, s, n) __movsb((unsigned char*)(d), (const unsigned char*)(s), (n))
#define DUO_FILL(d, c, n) __stosb((unsigned char*)(d), (unsigned char)(c), (n))
#else
/* rep movsb and rep stosb, written as such so the compiler cannot turn them
   back into calls to the functions they implement. */
#define DUO_COPY_FORWARD(d, s, n) __asm__ volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory")
#define DUO_FILL(d, c, n) __asm__ volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(c) : "memory")
#endif

/* NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,readability-identifier-naming) */

void* memcpy(void* destination, const void* source, size_t size) {
    void* const result = destination;
    DUO_COPY_FORWARD(destination, source, size);
    return result;
}

void* memset(void* destination, int value, size_t size) {
    void* const result = destination;
    DUO_FILL(destination, value, size);
    return result;
}

size_t strlen(const char* text) {
    const char* end = text;
    while (*end != '\0') {
        ++end;
    }
    return (size_t)(end - text);
}

/* NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,readability-identifier-naming) */
