/* strlen for the programs without a C runtime (see platform/CMakeLists.txt). */
#include <stddef.h>

#if defined(_MSC_VER) && !defined(__clang__)
#pragma function(strlen)
#endif

/* NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming) */
size_t strlen(const char* text) {
    const char* end = text;
    while (*end != '\0') {
        ++end;
    }
    return (size_t)(end - text);
}
/* NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming) */
