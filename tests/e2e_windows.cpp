// Runs one of our programs end to end as a Windows parent does: through
// CreateProcessW, over each kind of standard output such a parent can hand
// over, and checks the exact bytes, that each line arrived in one write, an
// empty standard error and exit status 0.
//
// usage: e2e_windows EXPECTED_FILE PROGRAM
//
// EXPECTED_FILE holds what PROGRAM prints, one line per write. Write
// boundaries are seen through named pipes in message mode, where each
// WriteFile of the child arrives as one message. Exits 0 when every case
// passes, 1 when a program exited 1 (see ExitStatusOne), 2 otherwise.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace {

constexpr DWORD kTimeoutMs = 120'000;  // an emulator's first start may set itself up
constexpr DWORD kPipeBuffer = 65'536;

using Lines = std::vector<std::string>;

class Failure {
public:
    explicit Failure(std::string what) : what_(std::move(what)) {}
    [[nodiscard]] const std::string& What() const noexcept { return what_; }

private:
    std::string what_;
};

// Exit status 1: never our programs' (they always exit 0), but how wine
// reports, now and then, that it could not start a program at all. The
// driver then exits 1 itself, and the emulator's wrapper, which retries such
// a start, runs the whole driver once more.
class ExitStatusOne : public Failure {
public:
    using Failure::Failure;
};

// An owned handle; closed when it goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) noexcept : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~Handle() { Reset(nullptr); }

    [[nodiscard]] HANDLE Get() const noexcept { return handle_; }
    [[nodiscard]] bool Valid() const noexcept {
        return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
    }
    void Reset(HANDLE handle) noexcept {
        if (Valid()) {
            (void)CloseHandle(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Shown(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            shown += c;
        }
    }
    return Quoted(shown);
}

std::string Shown(const Lines& lines) {
    std::string shown = "[";
    for (const std::string& line : lines) {
        shown += (shown.size() > 1 ? ", " : "") + Shown(line);
    }
    return shown + "]";
}

std::string Joined(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
    }
    return bytes;
}

std::wstring Wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    (void)MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// One argument as CommandLineToArgvW and the C runtimes read it back:
// backslashes double only before a quote.
std::wstring QuotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

SECURITY_ATTRIBUTES* Inheritable() {
    static SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return &attributes;
}

// A pipe that gets no more writes: everything written is in its buffer.
// Reads what is there without waiting for an end of file that a process
// holding the other end could delay. Each ReadFile gives one message of a
// message-mode pipe, or whatever bytes are there of a byte-mode one.
Lines Drain(HANDLE pipe) {
    Lines reads;
    std::array<char, kPipeBuffer> chunk{};
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) != FALSE && available != 0) {
        DWORD got = 0;
        if (ReadFile(pipe, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) == FALSE) {
            throw Failure("reading a pipe failed, error " + std::to_string(GetLastError()));
        }
        reads.emplace_back(chunk.data(), got);
    }
    return reads;
}

struct Pipe {
    Handle read;
    Handle write;
};

Pipe AnonymousPipe() {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (CreatePipe(&read, &write, Inheritable(), kPipeBuffer) == FALSE) {
        throw Failure("CreatePipe failed, error " + std::to_string(GetLastError()));
    }
    (void)SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    return {Handle(read), Handle(write)};
}

// A named pipe in message mode, its write end opened as a client would.
Pipe MessagePipe(DWORD client_flags) {
    static unsigned serial = 0;
    const std::wstring name =
        L"\\\\.\\pipe\\duo-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    Handle server(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0, kPipeBuffer,
                                   0, nullptr));
    if (!server.Valid()) {
        throw Failure("CreateNamedPipeW failed, error " + std::to_string(GetLastError()));
    }
    Handle client(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, Inheritable(), OPEN_EXISTING, client_flags, nullptr));
    if (!client.Valid()) {
        throw Failure("opening the pipe's client end failed, error " + std::to_string(GetLastError()));
    }
    if (ConnectNamedPipe(server.Get(), nullptr) == FALSE && GetLastError() != ERROR_PIPE_CONNECTED) {
        throw Failure("ConnectNamedPipe failed, error " + std::to_string(GetLastError()));
    }
    return {std::move(server), std::move(client)};
}

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& contents) {
        std::array<wchar_t, MAX_PATH + 1> folder{};
        std::array<wchar_t, MAX_PATH + 1> path{};
        if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
            GetTempFileNameW(folder.data(), L"duo", 0, path.data()) == 0) {
            throw Failure("no temporary file, error " + std::to_string(GetLastError()));
        }
        path_ = path.data();
        std::ofstream(path_, std::ios::binary) << contents;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    TemporaryFile(TemporaryFile&&) = delete;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() { (void)DeleteFileW(path_.c_str()); }

    [[nodiscard]] Handle Open(DWORD access) const {
        Handle file(CreateFileW(path_.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, Inheritable(),
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) {
            throw Failure("opening the temporary file failed, error " + std::to_string(GetLastError()));
        }
        return file;
    }
    [[nodiscard]] std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

struct Launch {
    HANDLE stdout_handle = nullptr;  // handed over as it is: NULL and INVALID_HANDLE_VALUE too
    DWORD creation_flags = 0;
    std::vector<std::string> arguments;
};

// Starts the program with the given standard output, its standard input the
// NUL device and its standard error a pipe that must stay empty, and waits
// for it to end with status 0.
void Run(const std::wstring& program, const Launch& launch) {
    Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, Inheritable(),
                             OPEN_EXISTING, 0, nullptr));
    Pipe error = AnonymousPipe();
    std::wstring command_line = QuotedArgument(program);
    for (const std::string& argument : launch.arguments) {
        command_line += L" " + QuotedArgument(Wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = launch.stdout_handle;
    startup.hStdError = error.write.Get();
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, launch.creation_flags,
                       nullptr, nullptr, &startup, &process) == FALSE) {
        throw Failure("CreateProcessW failed, error " + std::to_string(GetLastError()));
    }
    const Handle process_handle(process.hProcess);
    const Handle thread_handle(process.hThread);
    error.write.Reset(nullptr);
    if (WaitForSingleObject(process.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
        (void)TerminateProcess(process.hProcess, 3);
        throw Failure("did not end within " + std::to_string(kTimeoutMs / 1000) + " s");
    }
    DWORD status = 0;
    (void)GetExitCodeProcess(process.hProcess, &status);
    const std::string written_to_stderr = Joined(Drain(error.read.Get()));
    if (status == 1) {
        throw ExitStatusOne("exit status 1" +
                            (written_to_stderr.empty() ? "" : ", stderr " + Shown(written_to_stderr)));
    }
    if (status != 0) {
        throw Failure("exit status " + std::to_string(status) +
                      (written_to_stderr.empty() ? "" : ", stderr " + Shown(written_to_stderr)));
    }
    if (!written_to_stderr.empty()) {
        throw Failure("wrote to stderr: " + Shown(written_to_stderr));
    }
}

void ExpectBytes(const std::string& actual, const std::string& expected) {
    if (actual != expected) {
        throw Failure("printed " + Shown(actual) + ", expected " + Shown(expected));
    }
}

void ExpectWrites(const Lines& writes, const Lines& expected) {
    if (writes != expected) {
        throw Failure("writes " + Shown(writes) + ", expected one per line " + Shown(expected));
    }
}

// Each line in one write, seen through a message-mode pipe.
void MessagesOf(const std::wstring& program, const Lines& expected, DWORD client_flags, DWORD creation_flags,
                const std::vector<std::string>& arguments = {}) {
    Pipe pipe = MessagePipe(client_flags);
    Run(program, {pipe.write.Get(), creation_flags, arguments});
    pipe.write.Reset(nullptr);
    ExpectWrites(Drain(pipe.read.Get()), expected);
}

struct Case {
    const char* name;
    void (*run)(const std::wstring& program, const Lines& expected);
};

// What the user sees through `program | more`: the bytes, no CR.
void AnonymousPipeCase(const std::wstring& program, const Lines& expected) {
    Pipe pipe = AnonymousPipe();
    Run(program, {pipe.write.Get(), 0, {}});
    pipe.write.Reset(nullptr);
    ExpectBytes(Joined(Drain(pipe.read.Get())), Joined(expected));
}

void MessagePipeCase(const std::wstring& program, const Lines& expected) {
    MessagesOf(program, expected, 0, 0);
}

// A handle opened for overlapped I/O, which the program writes to without
// an OVERLAPPED of its own.
void OverlappedPipeCase(const std::wstring& program, const Lines& expected) {
    MessagesOf(program, expected, FILE_FLAG_OVERLAPPED, 0);
}

// `program > file`
void FileCase(const std::wstring& program, const Lines& expected) {
    const TemporaryFile file("");
    Handle out = file.Open(GENERIC_WRITE);
    Run(program, {out.Get(), 0, {}});
    out.Reset(nullptr);
    ExpectBytes(file.Contents(), Joined(expected));
}

// `program >> file`
void AppendCase(const std::wstring& program, const Lines& expected) {
    const std::string before = "kept\n";
    const TemporaryFile file(before);
    Handle out = file.Open(FILE_APPEND_DATA | SYNCHRONIZE);
    Run(program, {out.Get(), 0, {}});
    out.Reset(nullptr);
    ExpectBytes(file.Contents(), before + Joined(expected));
}

// `program > NUL`
void NulCase(const std::wstring& program, const Lines& /*expected*/) {
    const Handle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, Inheritable(),
                                 OPEN_EXISTING, 0, nullptr));
    Run(program, {nul.Get(), 0, {}});
}

// A target that refuses writes is left as it was.
void ReadOnlyFileCase(const std::wstring& program, const Lines& /*expected*/) {
    const std::string before = "left as it was\n";
    const TemporaryFile file(before);
    Handle out = file.Open(GENERIC_READ);
    Run(program, {out.Get(), 0, {}});
    out.Reset(nullptr);
    ExpectBytes(file.Contents(), before);
}

// Every write fails: nobody reads the pipe any more.
void ReaderGoneCase(const std::wstring& program, const Lines& /*expected*/) {
    Pipe pipe = AnonymousPipe();
    pipe.read.Reset(nullptr);
    Run(program, {pipe.write.Get(), 0, {}});
}

void NullHandleCase(const std::wstring& program, const Lines& /*expected*/) {
    Run(program, {nullptr, 0, {}});
}

void InvalidHandleCase(const std::wstring& program, const Lines& /*expected*/) {
    Run(program, {INVALID_HANDLE_VALUE, 0, {}});
}

// Started by a service or a GUI program: no console at all.
void DetachedCase(const std::wstring& program, const Lines& expected) {
    MessagesOf(program, expected, 0, DETACHED_PROCESS);
}

// A console without a window, as a scheduled task gets.
void NoWindowCase(const std::wstring& program, const Lines& expected) {
    MessagesOf(program, expected, 0, CREATE_NO_WINDOW);
}

// Arguments are ignored, however they are quoted.
void QuotedArgumentsCase(const std::wstring& program, const Lines& expected) {
    MessagesOf(program, expected, 0, 0,
               {"two words", "", "a\"quote", "trailing\\", "C:\\with space\\", "%PATH%", "--help",
                "\xC3\xA9t\xC3\xA9"});
}

constexpr std::array kCases{
    Case{"anonymous_pipe", AnonymousPipeCase},
    Case{"message_pipe", MessagePipeCase},
    Case{"overlapped_pipe", OverlappedPipeCase},
    Case{"file", FileCase},
    Case{"append_file", AppendCase},
    Case{"nul", NulCase},
    Case{"read_only_file", ReadOnlyFileCase},
    Case{"reader_gone", ReaderGoneCase},
    Case{"null_handle", NullHandleCase},
    Case{"invalid_handle", InvalidHandleCase},
    Case{"detached", DetachedCase},
    Case{"no_window", NoWindowCase},
    Case{"quoted_arguments", QuotedArgumentsCase},
};

std::optional<Lines> ReadLines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Lines lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line + '\n');
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int kFailed = 2;
    if (argc != 3) {
        (void)std::fputs("usage: e2e_windows EXPECTED_FILE PROGRAM\n", stderr);
        return kFailed;
    }
    const std::optional<Lines> expected = ReadLines(argv[1]);
    if (!expected || expected->empty()) {
        (void)std::fprintf(stderr, "e2e_windows: cannot read %s\n", argv[1]);
        return kFailed;
    }
    const std::wstring program = Wide(argv[2]);
    int failed = 0;
    bool exited_1 = false;
    for (const Case& test_case : kCases) {
        try {
            test_case.run(program, *expected);
            (void)std::printf("ok: %s\n", test_case.name);
        } catch (const ExitStatusOne& failure) {
            (void)std::printf("FAIL: %s: %s\n", test_case.name, failure.What().c_str());
            ++failed;
            exited_1 = true;
        } catch (const Failure& failure) {
            (void)std::printf("FAIL: %s: %s\n", test_case.name, failure.What().c_str());
            ++failed;
        }
    }
    (void)std::printf("%d passed, %d failed\n", static_cast<int>(kCases.size()) - failed, failed);
    if (exited_1) {
        return 1;  // perhaps wine's failure to start it: see ExitStatusOne
    }
    return failed == 0 ? 0 : kFailed;
}
