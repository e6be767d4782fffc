// Runs one of our programs end to end as a Windows parent does: through
// CreateProcessW, over each kind of standard output such a parent can hand
// over, a console among them, and checks the exact bytes, that each line
// arrived in one write, an empty standard error and exit status 0.
//
// usage: e2e_windows EXPECTED_FILE PROGRAM SECONDS
//
// EXPECTED_FILE holds what PROGRAM prints, one line per write. Write
// boundaries are seen through named pipes in message mode, where each
// WriteFile of the child arrives as one message. SECONDS bounds the whole
// run: a program still running then is reported with its case and ended,
// with all it started. Exits 0 when every case passes, 1 otherwise.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <windows.h>

namespace {

constexpr DWORD kPipeBuffer = 65'536;
// The pseudo console's screen: room for a line well past the 8 KiB pieces a
// console gets, without scrolling.
constexpr SHORT kConsoleWidth = 200;
constexpr SHORT kConsoleHeight = 160;
// wine fails now and then to create a process at all: CreateProcessW returns
// FALSE with ERROR_INTERNAL_ERROR and nothing was started. Only that is tried
// again, a few times; a program that ran is never started twice.
constexpr int kStartAttempts = 3;

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

class Failure {
public:
    explicit Failure(std::string what) : what_(std::move(what)) {}
    [[nodiscard]] const std::string& What() const noexcept { return what_; }

private:
    std::string what_;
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

// Bytes as a failure shows them: CR and LF visible, a long text by its ends.
std::string Shown(const std::string& bytes) {
    constexpr std::size_t kShownEnd = 60;
    if (bytes.size() > 3 * kShownEnd) {
        return Shown(bytes.substr(0, kShownEnd)) + "..." + Shown(bytes.substr(bytes.size() - kShownEnd)) +
               " (" + std::to_string(bytes.size()) + " bytes)";
    }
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
    constexpr std::size_t kShownEnd = 3;
    std::string shown = "[";
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines.size() > 3 * kShownEnd && index == kShownEnd) {
            shown += ", ... (" + std::to_string(lines.size()) + " in all)";
            index = lines.size() - kShownEnd;
        }
        shown += (index > 0 ? ", " : "") + Shown(lines[index]);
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
    [[nodiscard]] std::wstring Path() const { return path_.wstring(); }
    [[nodiscard]] std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

std::wstring SelfPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0) {
            throw Failure("GetModuleFileNameW failed, error " + std::to_string(GetLastError()));
        }
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// What every case shares: the program, its lines, the job its processes run
// in, and the time left.
struct Context {
    std::wstring program;
    Lines expected;
    HANDLE job = nullptr;
    Clock::time_point deadline;

    [[nodiscard]] DWORD MillisecondsLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
};

// A job that ends every process in it when it is closed: when the driver ends,
// however it ends, nothing it started outlives it.
Handle KillOnCloseJob() {
    Handle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job.Valid() || SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                                sizeof limits) == FALSE) {
        throw Failure("no job object, error " + std::to_string(GetLastError()));
    }
    return job;
}

struct Started {
    Handle process;
    Handle thread;
};

// CreateProcessW, started suspended and put in the job before it runs, so
// that whatever it starts is in the job too.
Started Start(const Context& context, const std::wstring& application, std::wstring command_line,
              STARTUPINFOW& startup, bool inherit_handles, DWORD creation_flags) {
    PROCESS_INFORMATION process{};
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr,
                           inherit_handles ? TRUE : FALSE, creation_flags | CREATE_SUSPENDED, nullptr,
                           nullptr, &startup, &process) != FALSE) {
            break;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) {
            throw Failure("CreateProcessW failed, error " + std::to_string(error));
        }
        (void)std::printf("note: CreateProcessW failed with error %lu and started nothing; starting again\n",
                          static_cast<unsigned long>(error));
    }
    Started started{Handle(process.hProcess), Handle(process.hThread)};
    if (AssignProcessToJobObject(context.job, process.hProcess) == FALSE) {
        const DWORD error = GetLastError();
        (void)TerminateProcess(process.hProcess, 3);
        throw Failure("AssignProcessToJobObject failed, error " + std::to_string(error));
    }
    (void)ResumeThread(process.hThread);
    return started;
}

// Waits for the process to end within the run's time and gives its exit
// status; past that time, ends it and all it started.
DWORD WaitToEnd(const Context& context, const Started& started) {
    const DWORD allowed = context.MillisecondsLeft();
    if (WaitForSingleObject(started.process.Get(), allowed) != WAIT_OBJECT_0) {
        (void)TerminateJobObject(context.job, 3);
        (void)WaitForSingleObject(started.process.Get(), INFINITE);
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION job{};
        const bool counted = QueryInformationJobObject(context.job, JobObjectBasicAccountingInformation, &job,
                                                       sizeof job, nullptr) != FALSE;
        throw Failure("did not end within the run's " + std::to_string(allowed / 1000) +
                      " s left; ended it, " +
                      (counted ? std::to_string(job.ActiveProcesses) : std::string("an unknown number of")) +
                      " processes of its left running");
    }
    DWORD status = 0;
    (void)GetExitCodeProcess(started.process.Get(), &status);
    return status;
}

std::wstring CommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    std::wstring command_line = QuotedArgument(program);
    for (const std::wstring& argument : arguments) {
        command_line += L" " + QuotedArgument(argument);
    }
    return command_line;
}

Handle NulDevice(DWORD access) {
    return Handle(CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, Inheritable(),
                              OPEN_EXISTING, 0, nullptr));
}

struct Launch {
    HANDLE stdout_handle = nullptr;  // handed over as it is: NULL and INVALID_HANDLE_VALUE too
    DWORD creation_flags = 0;
    std::vector<std::wstring> arguments;
};

std::string StatusText(DWORD status, const std::string& written_to_stderr) {
    return "exit status " + std::to_string(status) +
           (written_to_stderr.empty() ? "" : ", stderr " + Shown(written_to_stderr));
}

// Starts the program with the given standard output, its standard input the
// NUL device and its standard error a pipe that must stay empty, and waits
// for it to end with status 0.
void Run(const Context& context, const Launch& launch) {
    const Handle input = NulDevice(GENERIC_READ);
    Pipe error = AnonymousPipe();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = launch.stdout_handle;
    startup.hStdError = error.write.Get();
    const Started started = Start(context, context.program, CommandLine(context.program, launch.arguments),
                                  startup, true, launch.creation_flags);
    error.write.Reset(nullptr);
    const DWORD status = WaitToEnd(context, started);
    const std::string written_to_stderr = Joined(Drain(error.read.Get()));
    if (status != 0) {
        throw Failure(StatusText(status, written_to_stderr));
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
void MessagesOf(const Context& context, DWORD client_flags, DWORD creation_flags,
                const std::vector<std::wstring>& arguments = {}) {
    Pipe pipe = MessagePipe(client_flags);
    Run(context, {pipe.write.Get(), creation_flags, arguments});
    pipe.write.Reset(nullptr);
    ExpectWrites(Drain(pipe.read.Get()), context.expected);
}

// What the user sees through `program | more`: the bytes, no CR.
void AnonymousPipeCase(const Context& context) {
    Pipe pipe = AnonymousPipe();
    Run(context, {pipe.write.Get(), 0, {}});
    pipe.write.Reset(nullptr);
    ExpectBytes(Joined(Drain(pipe.read.Get())), Joined(context.expected));
}

void MessagePipeCase(const Context& context) { MessagesOf(context, 0, 0); }

// A handle opened for overlapped I/O, which the program writes to without
// an OVERLAPPED of its own.
void OverlappedPipeCase(const Context& context) { MessagesOf(context, FILE_FLAG_OVERLAPPED, 0); }

// `program > file`
void FileCase(const Context& context) {
    const TemporaryFile file("");
    Handle out = file.Open(GENERIC_WRITE);
    Run(context, {out.Get(), 0, {}});
    out.Reset(nullptr);
    ExpectBytes(file.Contents(), Joined(context.expected));
}

// `program >> file`
void AppendCase(const Context& context) {
    const std::string before = "kept\n";
    const TemporaryFile file(before);
    Handle out = file.Open(FILE_APPEND_DATA | SYNCHRONIZE);
    Run(context, {out.Get(), 0, {}});
    out.Reset(nullptr);
    ExpectBytes(file.Contents(), before + Joined(context.expected));
}

// `program > NUL`
void NulCase(const Context& context) {
    const Handle nul = NulDevice(GENERIC_WRITE);
    Run(context, {nul.Get(), 0, {}});
}

// A target that refuses writes is left as it was.
void ReadOnlyFileCase(const Context& context) {
    const std::string before = "left as it was\n";
    const TemporaryFile file(before);
    Handle out = file.Open(GENERIC_READ);
    Run(context, {out.Get(), 0, {}});
    out.Reset(nullptr);
    ExpectBytes(file.Contents(), before);
}

// Every write fails: nobody reads the pipe any more.
void ReaderGoneCase(const Context& context) {
    Pipe pipe = AnonymousPipe();
    pipe.read.Reset(nullptr);
    Run(context, {pipe.write.Get(), 0, {}});
}

void NullHandleCase(const Context& context) { Run(context, {nullptr, 0, {}}); }

void InvalidHandleCase(const Context& context) { Run(context, {INVALID_HANDLE_VALUE, 0, {}}); }

// Started by a service or a GUI program: no console at all.
void DetachedCase(const Context& context) { MessagesOf(context, 0, DETACHED_PROCESS); }

// A console without a window, as a scheduled task gets.
void NoWindowCase(const Context& context) { MessagesOf(context, 0, CREATE_NO_WINDOW); }

// Arguments are ignored, however they are quoted.
void QuotedArgumentsCase(const Context& context) {
    MessagesOf(context, 0, 0,
               {L"two words", L"", L"a\"quote", L"trailing\\", L"C:\\with space\\", L"%PATH%", L"--help",
                L"\u00E9t\u00E9"});
}

// A console ------------------------------------------------------------------
//
// A pseudo console (CreatePseudoConsole) is what a terminal gives a program:
// its standard output is a console handle, and GetConsoleMode succeeds on it.
// Its first process here is this driver again, as a launcher (see Launcher):
// wine gives a pseudo console's child no standard handles, so the launcher
// opens the console itself, starts the program with it as standard output and
// error, and when the program has ended reads the console's screen back into
// a report file. The screen's own rendering, sent down the pseudo console's
// output pipe as text with VT sequences, is drained and left aside.

constexpr std::wstring_view kLauncherOption = L"--console-launcher";

// Console modes the launcher gives the console before the program starts.
enum class ConsoleModes {
    kAsGiven,    // a user's console: each LF starts a new row
    kBytesSeen,  // processed output off: every byte written is a cell of its own, CR and LF too
};

// What the launcher found: the program's exit status, the screen's cells row
// after row, and the cursor's place in them.
struct Screen {
    DWORD status = 0;
    std::wstring cells;
    std::size_t cursor = 0;
};

std::string Utf8(std::wstring_view text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    (void)WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                              nullptr, nullptr);
    return bytes;
}

// The launcher's report: "status N", "cursor N", each on a line, then the
// cells as UTF-8.
Screen ReadScreen(const std::string& report) {
    std::istringstream in(report);
    std::string status_word;
    std::string cursor_word;
    Screen screen;
    if (!(in >> status_word >> screen.status >> cursor_word >> screen.cursor) || status_word != "status" ||
        cursor_word != "cursor" || in.get() != '\n') {
        throw Failure("the console launcher's report is not readable: " + Shown(report));
    }
    screen.cells = Wide(report.substr(static_cast<std::size_t>(in.tellg())));
    return screen;
}

// Runs inside the pseudo console: usage e2e_windows --console-launcher REPORT
// MODE PROGRAM, MODE 0 or 1 (ConsoleModes). Exits 0 when it could report.
int Launcher(const std::wstring& report, const std::wstring& mode, const std::wstring& program) {
    Handle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               Inheritable(), OPEN_EXISTING, 0, nullptr));
    if (!console.Valid()) {
        return 2;
    }
    DWORD modes = 0;
    (void)GetConsoleMode(console.Get(), &modes);
    if (mode == L"1" && SetConsoleMode(console.Get(), modes & ~DWORD{ENABLE_PROCESSED_OUTPUT}) == FALSE) {
        return 2;
    }
    const Handle input = NulDevice(GENERIC_READ);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = console.Get();
    startup.hStdError = console.Get();
    PROCESS_INFORMATION process{};
    std::wstring command_line = QuotedArgument(program);
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process) == FALSE) {
        return 3;  // the parent sees no report and says so
    }
    const Handle process_handle(process.hProcess);
    const Handle thread_handle(process.hThread);
    (void)WaitForSingleObject(process.hProcess, INFINITE);  // the parent's job ends it when time is up
    DWORD status = 0;
    (void)GetExitCodeProcess(process.hProcess, &status);

    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(console.Get(), &info) == FALSE) {
        return 2;
    }
    const auto width = static_cast<std::size_t>(info.dwSize.X);
    std::wstring cells(width * static_cast<std::size_t>(info.dwSize.Y), L' ');
    DWORD read = 0;
    if (ReadConsoleOutputCharacterW(console.Get(), cells.data(), static_cast<DWORD>(cells.size()),
                                    COORD{0, 0}, &read) == FALSE) {
        return 2;
    }
    cells.resize(read);
    const std::size_t cursor = static_cast<std::size_t>(info.dwCursorPosition.Y) * width +
                               static_cast<std::size_t>(info.dwCursorPosition.X);
    std::ofstream(std::filesystem::path(report), std::ios::binary)
        << "status " << status << "\ncursor " << cursor << "\n"
        << Utf8(cells);
    return 0;
}

// A pseudo console, its output drained on a thread while it lives (the
// console stops when the pipe is full); closed, and the thread done with,
// when it goes.
class PseudoConsole {
public:
    PseudoConsole() {
        Pipe input = AnonymousPipe();
        Pipe output = AnonymousPipe();
        if (FAILED(CreatePseudoConsole(COORD{kConsoleWidth, kConsoleHeight}, input.read.Get(),
                                       output.write.Get(), 0, &console_))) {
            throw Failure("CreatePseudoConsole failed");
        }
        // The console holds its own copies of the ends it was given.
        input_ = std::move(input.write);
        output_ = std::move(output.read);
        drain_ = std::thread([this] {
            std::array<char, 4096> chunk{};
            DWORD got = 0;
            while (ReadFile(output_.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) !=
                       FALSE &&
                   got != 0) {
            }
        });
    }
    PseudoConsole(const PseudoConsole&) = delete;
    PseudoConsole& operator=(const PseudoConsole&) = delete;
    PseudoConsole(PseudoConsole&&) = delete;
    PseudoConsole& operator=(PseudoConsole&&) = delete;
    ~PseudoConsole() {
        ClosePseudoConsole(console_);  // its output pipe closes, and the drain ends
        drain_.join();
    }

    [[nodiscard]] HPCON Get() const noexcept { return console_; }

private:
    HPCON console_ = nullptr;
    Handle input_;  // nothing is typed in
    Handle output_;
    std::thread drain_;
};

// The console's screen, the program having run on it with the given modes.
Screen OnConsole(const Context& context, ConsoleModes modes) {
    const PseudoConsole console;
    SIZE_T size = 0;
    (void)InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes_memory(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_memory.data());
    if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) == FALSE) {
        throw Failure("InitializeProcThreadAttributeList failed, error " + std::to_string(GetLastError()));
    }
    const std::unique_ptr<std::remove_pointer_t<LPPROC_THREAD_ATTRIBUTE_LIST>,
                          decltype(&DeleteProcThreadAttributeList)>
        initialized(attributes, DeleteProcThreadAttributeList);
    HPCON handed = console.Get();
    if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, handed, sizeof handed,
                                  nullptr, nullptr) == FALSE) {
        throw Failure("no pseudo console attribute, error " + std::to_string(GetLastError()));
    }

    const TemporaryFile report("");
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    const std::wstring self = SelfPath();
    const Started launcher =
        Start(context, self,
              CommandLine(self, {std::wstring(kLauncherOption), report.Path(),
                                 modes == ConsoleModes::kBytesSeen ? L"1" : L"0", context.program}),
              startup.StartupInfo, false, EXTENDED_STARTUPINFO_PRESENT);
    const DWORD launched = WaitToEnd(context, launcher);
    if (launched != 0) {
        throw Failure("the console launcher could not run the program (exit status " +
                      std::to_string(launched) + ")");
    }
    return ReadScreen(report.Contents());
}

// The program's exit status and, nothing else being on the screen, its
// bytes: every byte a cell, in order, and the cursor right after the last.
void ConsoleBytesCase(const Context& context) {
    const Screen screen = OnConsole(context, ConsoleModes::kBytesSeen);
    const std::wstring expected = Wide(Joined(context.expected));
    const std::wstring_view cells = screen.cells;
    const std::wstring_view written = cells.substr(0, std::min(screen.cursor, cells.size()));
    const bool blank_after = cells.find_first_not_of(L' ', written.size()) == std::wstring_view::npos;
    if (screen.status != 0) {
        throw Failure(StatusText(screen.status, ""));
    }
    if (written != expected || !blank_after) {
        throw Failure("the console holds " + Shown(Utf8(written)) +
                      (blank_after ? "" : " and more after it") + ", expected " +
                      Shown(Joined(context.expected)));
    }
}

// As a user's console shows it: each line on rows of its own, from the top,
// nothing else on the screen, the cursor at the start of the next row.
void ConsoleCase(const Context& context) {
    const Screen screen = OnConsole(context, ConsoleModes::kAsGiven);
    if (screen.status != 0) {
        throw Failure(StatusText(screen.status, ""));
    }
    constexpr auto kWidth = static_cast<std::size_t>(kConsoleWidth);
    Lines expected_rows;
    for (const std::string& line : context.expected) {
        const std::string_view text = std::string_view(line).substr(0, line.size() - 1);  // its LF
        std::size_t start = 0;
        do {
            expected_rows.emplace_back(text.substr(start, kWidth));
            start += kWidth;
        } while (start < text.size());
    }
    Lines rows;
    for (std::size_t start = 0; start < screen.cells.size(); start += kWidth) {
        std::string row = Utf8(std::wstring_view(screen.cells).substr(start, kWidth));
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(std::move(row));
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    if (rows != expected_rows) {
        throw Failure("the screen shows " + Shown(rows) + ", expected " + Shown(expected_rows));
    }
    if (screen.cursor != expected_rows.size() * kWidth) {
        throw Failure("the cursor is at cell " + std::to_string(screen.cursor) +
                      ", expected the start of row " + std::to_string(expected_rows.size()));
    }
}

struct Case {
    const char* name;
    void (*run)(const Context& context);
};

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
    Case{"console", ConsoleCase},
    Case{"console_bytes", ConsoleBytesCase},
};

std::optional<Lines> ReadLines(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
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

// Arguments as UTF-16, so that any path a user has reaches CreateProcessW
// unchanged.
int wmain(int argc, wchar_t** argv) {  // NOLINT(readability-identifier-naming): the entry's name
    constexpr int kFailed = 1;
    if (argc == 5 && argv[1] == kLauncherOption) {
        return Launcher(argv[2], argv[3], argv[4]);
    }
    wchar_t* end = nullptr;
    const unsigned long seconds = argc == 4 ? std::wcstoul(argv[3], &end, 10) : 0;
    if (argc != 4 || seconds == 0 || *end != L'\0') {
        (void)std::fputs("usage: e2e_windows EXPECTED_FILE PROGRAM SECONDS\n", stderr);
        return kFailed;
    }
    const std::optional<Lines> expected = ReadLines(argv[1]);
    if (!expected || expected->empty()) {
        (void)std::fprintf(stderr, "e2e_windows: cannot read %s\n", Utf8(argv[1]).c_str());
        return kFailed;
    }
    Handle job;
    try {
        job = KillOnCloseJob();
    } catch (const Failure& failure) {
        (void)std::fprintf(stderr, "e2e_windows: %s\n", failure.What().c_str());
        return kFailed;
    }
    const Context context{argv[2], *expected, job.Get(), Clock::now() + std::chrono::seconds(seconds)};
    int failed = 0;
    for (const Case& test_case : kCases) {
        if (context.MillisecondsLeft() == 0) {
            (void)std::printf("FAIL: %s: not run, the run's %lu s are up\n", test_case.name, seconds);
            ++failed;
            continue;
        }
        try {
            test_case.run(context);
            (void)std::printf("ok: %s\n", test_case.name);
        } catch (const Failure& failure) {
            (void)std::printf("FAIL: %s: %s\n", test_case.name, failure.What().c_str());
            ++failed;
        }
        (void)std::fflush(stdout);
    }
    (void)std::printf("%d passed, %d failed\n", static_cast<int>(kCases.size()) - failed, failed);
    return failed == 0 ? 0 : kFailed;
}
