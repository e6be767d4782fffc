/*
 * Points standard output at a temporary file, then puts the original back and reads the captured
 * bytes in Release. On Windows, the process's standard handle entry is swapped for a
 * delete-on-close file. On POSIX, a duplicate of a tmpfile's descriptor is placed on descriptor 1,
 * and the original is kept meanwhile. The destructor calls Release; a second call returns an empty
 * string, because started_ is cleared and the files are closed.
 */
#include "stdout_capture.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tests {

#if defined(_WIN32)

// GetTempPathW is the user's own folder; the root of the current drive, where
// the C runtime's tmpfile() goes, is often writable by administrators only.
StdoutCapture::StdoutCapture() noexcept {
    std::array<wchar_t, MAX_PATH + 1> folder{};
    std::array<wchar_t, MAX_PATH + 1> path{};
    if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
        GetTempFileNameW(folder.data(), L"duo", 0, path.data()) == 0) {
        return;
    }
    file_ = CreateFileW(path.data(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // GetTempFileNameW with 0 as its number has already created the file, so a failed open must
    // delete it.
    if (file_ == INVALID_HANDLE_VALUE) {
        (void)DeleteFileW(path.data());
        return;
    }
    saved_ = GetStdHandle(STD_OUTPUT_HANDLE);
    started_ = SetStdHandle(STD_OUTPUT_HANDLE, file_) != FALSE;
}

std::string StdoutCapture::Release() {
    std::string bytes;
    if (started_) {
        (void)SetStdHandle(STD_OUTPUT_HANDLE, saved_);
        started_ = false;
        // The standard handle was file_ itself, so the writes left its pointer at the end; it is
        // moved to the start, and reading stops at a read of zero bytes.
        std::array<char, 65536> chunk{};
        DWORD got = 0;
        (void)SetFilePointer(file_, 0, nullptr, FILE_BEGIN);
        while (ReadFile(file_, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) != FALSE &&
               got != 0) {
            bytes.append(chunk.data(), got);
        }
    }
    if (file_ != INVALID_HANDLE_VALUE) {
        (void)CloseHandle(file_);  // deletes the file
        file_ = INVALID_HANDLE_VALUE;
    }
    return bytes;
}

#else

StdoutCapture::StdoutCapture() noexcept {
    std::FILE* file = std::tmpfile();  // in P_tmpdir, unlinked already
    if (file == nullptr) {
        return;
    }
    // The duplicate keeps the file open after fclose closes the FILE's own descriptor.
    file_ = dup(fileno(file));
    (void)std::fclose(file);
    saved_ = dup(STDOUT_FILENO);
    started_ = file_ >= 0 && saved_ >= 0 && dup2(file_, STDOUT_FILENO) == STDOUT_FILENO;
}

std::string StdoutCapture::Release() {
    std::string bytes;
    if (started_) {
        (void)dup2(saved_, STDOUT_FILENO);
        started_ = false;
        std::array<char, 65536> chunk{};
        ssize_t got = 0;
        off_t offset = 0;
        // Descriptor 1 shares file_'s offset through dup2, so that offset sits at the end; pread
        // takes explicit offsets and needs no rewind.
        while ((got = pread(file_, chunk.data(), chunk.size(), offset)) > 0) {
            bytes.append(chunk.data(), static_cast<std::size_t>(got));
            offset += got;
        }
    }
    // Either descriptor may be open even when starting failed, so both are checked and closed.
    for (int* fd : {&file_, &saved_}) {
        if (*fd >= 0) {
            (void)close(*fd);
            *fd = -1;
        }
    }
    return bytes;
}

#endif

StdoutCapture::~StdoutCapture() { (void)Release(); }

}  // namespace tests
