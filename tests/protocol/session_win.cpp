// The Windows form of the session driver: the program is started with CreateProcess on anonymous
// pipes, detached from any console, as a Windows GUI starts its engines. Anonymous pipes have no
// readiness wait, so the output is polled with PeekNamedPipe, and our end of the input pipe does not
// block (PIPE_NOWAIT), so a program that takes no input cannot stall the test. The program writes
// its output in the platform's text form; a CR LF pair is kept as a line feed.
#ifdef _WIN32
#include "protocol/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

// Each pipe's buffer, and the most we write at once.
constexpr DWORD PipeBytes = 65536;
// The exit code of a program the driver ends.
constexpr UINT KilledStatus = 137;

// Wine without its preloader (Debian's) reserves the page of the shared user data at 0x7ffe0000 only
// after the Linux loader has set up the new process, whose heap the kernel places anywhere in the
// gigabyte above wine's loader at 0x7d000000. When the heap covers that page, about one start in
// 8,000, the process ends before any of the program has run and CreateProcess fails with
// ERROR_INTERNAL_ERROR. Such a start is made again, after a short pause; any other failure stands.
constexpr int StartAttempts = 5;
constexpr DWORD StartPauseMs = 20;

// Whether nothing has come through our end of a pipe (its other end may be closed).
bool nothingwaiting(HANDLE pipe) {
    DWORD avail = 0;
    if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &avail, nullptr)) return avail == 0;
    return GetLastError() == ERROR_BROKEN_PIPE;
}

void closehandle(void*& handle) {
    if (handle) CloseHandle(handle);
    handle = nullptr;
}

std::string lasterror(const std::string& call) { return call + ": error " + std::to_string(GetLastError()); }

// The three pipes of one start: the program's ends, inherited, and ours, not inherited; our end of
// its input does not block.
struct sPipes {
    HANDLE childin = nullptr, childout = nullptr, childerr = nullptr;
    HANDLE ourin = nullptr, ourout = nullptr, ourerr = nullptr;

    // False, with the reason and nothing left open, when a pipe cannot be made.
    bool make(std::string& why) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        if (!CreatePipe(&childin, &ourin, &inherit, PipeBytes) ||
            !CreatePipe(&ourout, &childout, &inherit, PipeBytes) ||
            !CreatePipe(&ourerr, &childerr, &inherit, PipeBytes)) {
            why = lasterror("CreatePipe");
            closechild();
            closeours();
            return false;
        }
        for (HANDLE h : {ourin, ourout, ourerr})
            SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
        DWORD nowait = PIPE_NOWAIT;
        SetNamedPipeHandleState(ourin, &nowait, nullptr, nullptr);
        return true;
    }
    void closechild() {
        for (HANDLE* h : {&childin, &childout, &childerr})
            closehandle(*h);
    }
    void closeours() {
        for (HANDLE* h : {&ourin, &ourout, &ourerr})
            closehandle(*h);
    }
};

// One argument as the C runtime's command-line parser reads it back.
std::string quoted(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string q = "\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        for (; i < arg.size() && arg[i] == '\\'; ++i)
            ++backslashes;
        if (i == arg.size()) {
            q.append(backslashes * 2, '\\');
            break;
        }
        q.append(arg[i] == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        q.push_back(arg[i]);
    }
    return q + "\"";
}

} // namespace

unsigned (*cSession::startfault)(int attempt) = nullptr;

// The emulator is for the POSIX form: this one runs inside wine already and starts the program itself.
cSession::cSession(std::string program, std::string emulator)
    : program_(std::move(program)), emulator_(std::move(emulator)) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::mt19937 random(std::random_device{}());
    for (int tries = 0; !ec && tries < 100; ++tries) {
        const std::filesystem::path dir = base / ("kestrum-session-" + std::to_string(GetCurrentProcessId()) +
                                                  "-" + std::to_string(random()));
        if (std::filesystem::create_directory(dir, ec)) {
            dir_ = dir.string();
            return;
        }
    }
    ADD_FAILURE() << "cannot make a temporary directory";
}

cSession::~cSession() {
    kill_program();
    closehandle(out_fd_);
    closehandle(err_fd_);
    closehandle(process_);
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

bool cSession::start(const std::vector<std::string>& args, Where where) {
    if (launched_ || dir_.empty()) {
        fail(launched_ ? "start: the program was started already" : "start: no working directory", where);
        return false;
    }
    if (memorylimit_ > 0) {
        fail("start: a memory limit cannot be set on Windows", where);
        return false;
    }
    // The program runs in dir_, so a relative path must be resolved here.
    const std::string program = std::filesystem::absolute(program_).string();
    std::string cmdline = quoted(program);
    for (const std::string& a : args) {
        cmdline += ' ';
        cmdline += quoted(a);
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION info{};
    sPipes pipes;
    for (int attempt = 1;; ++attempt) {
        std::string why;
        if (!pipes.make(why)) return fail(why, where), false;
        startup.hStdInput = pipes.childin;
        startup.hStdOutput = pipes.childout;
        startup.hStdError = pipes.childerr;
        DWORD error = startfault ? startfault(attempt) : 0;
        const bool made =
            error == 0 && CreateProcessA(program.c_str(), cmdline.data(), nullptr, nullptr, TRUE,
                                         DETACHED_PROCESS, nullptr, dir_.c_str(), &startup, &info);
        if (!made && error == 0) error = GetLastError();
        pipes.closechild();
        if (made) break;
        const bool silent = nothingwaiting(pipes.ourout) && nothingwaiting(pipes.ourerr);
        pipes.closeours();
        why = "CreateProcess: error " + std::to_string(error);
        if (error == ERROR_INTERNAL_ERROR && silent && attempt < StartAttempts) {
            // The program never ran: nothing was sent to it and nothing came from it.
            const std::string again = "session: start " + std::to_string(attempt) +
                                      " ended before the program ran (" + why + "); starting it again\n";
            note(again);
            if (!startfault) std::fputs(again.c_str(), stderr);
            Sleep(StartPauseMs * attempt);
            continue;
        }
        // As the POSIX form reports it: the program ends at once with status 127 and a message.
        launched_ = true;
        lastout_ = Clock::now();
        err_ = "session: cannot execute the program (" + why +
               (attempt > 1 ? "; " + std::to_string(attempt) + " starts tried" : "") + ")\n";
        outeof_ = erreof_ = exited_ = true;
        waitstatus_ = 127;
        return true;
    }
    launched_ = true;
    lastout_ = Clock::now();
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    in_ = pipes.ourin;
    out_fd_ = pipes.ourout;
    err_fd_ = pipes.ourerr;
    return true;
}

void cSession::writeall(const std::string& bytes, int timeout_ms, Where where) {
    if (!ok_) return;
    if (!in_) return fail("send after the input was closed (or the program was not started)", where);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, PipeBytes));
        if (!WriteFile(in_, bytes.data() + done, chunk, &n, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE)
                return fail("send: the program no longer reads its input", where);
            return fail(lasterror("send: WriteFile"), where);
        }
        done += n;
        if (n > 0) continue;
        // The pipe is full: keep reading the program's output so neither side waits for the other.
        reap(false);
        if (exited_) return fail("send: the program no longer reads its input", where);
        if (ms_until(deadline) == 0) return fail("send: the program took no input within the timeout", where);
        pump(1);
    }
}

void cSession::closeinput() {
    note("> (end of input)\n");
    closehandle(in_);
}

void cSession::sendsignal(int signal) {
    if (!ok_) return;
    note("> (signal " + std::to_string(signal) + ")\n");
    fail("sendsignal: Windows has no signals", Where::current());
}

bool cSession::started() const { return launched_; }

bool cSession::exitedwith(int status) const {
    return static_cast<DWORD>(waitstatus_) == static_cast<DWORD>(status);
}

std::string cSession::exitstate() const {
    const DWORD code = static_cast<DWORD>(waitstatus_);
    std::string text = "exited with " + std::to_string(code);
    if (code >= 0xC0000000) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(code));
        text += std::string(" (exception 0x") + hex + ")";
    }
    return text;
}

void cSession::kill_program() {
    closehandle(in_);
    reap(false);
    if (process_ && !exited_) {
        TerminateProcess(process_, KilledStatus);
        reap(true);
    }
}

bool cSession::pump(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        std::size_t before = out_.size() + err_.size();
        bool wasout = outeof_, waserr = erreof_;
        drain(out_fd_, out_, outeof_, outcr_, true);
        drain(err_fd_, err_, erreof_, errcr_, false);
        if (out_.size() + err_.size() != before || outeof_ != wasout || erreof_ != waserr) return true;
        if (ms_until(deadline) == 0) return false;
        Sleep(1);
    }
}

void cSession::drain(void*& pipe, std::string& into, bool& eof, bool& cr, bool is_stdout) {
    char chunk[PipeBytes];
    while (pipe) {
        std::string text;
        DWORD avail = 0, n = 0;
        const bool ended =
            !PeekNamedPipe(pipe, nullptr, 0, nullptr, &avail, nullptr) ||
            (avail > 0 && (!ReadFile(pipe, chunk, std::min(avail, PipeBytes), &n, nullptr) || n == 0));
        if (!ended && avail == 0) return;
        // A carriage return held back from the last read stays unless a line feed follows it.
        if (cr && (ended || chunk[0] != '\n')) text.push_back('\r');
        cr = false;
        for (DWORD i = 0; i < n; ++i) {
            if (chunk[i] == '\r' && i + 1 == n) {
                cr = true;
                break;
            }
            if (chunk[i] == '\r' && chunk[i + 1] == '\n') continue;
            text.push_back(chunk[i]);
        }
        into += text;
        if (is_stdout && !text.empty()) {
            lastout_ = Clock::now();
            logoutput(text.data(), text.size());
        }
        if (ended) {
            // Every writer has closed the pipe (normally: the program has ended).
            eof = true;
            closehandle(pipe);
        }
    }
}

void cSession::reap(bool wait) {
    if (!process_ || exited_) return;
    if (WaitForSingleObject(process_, wait ? INFINITE : 0) != WAIT_OBJECT_0) return;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    waitstatus_ = static_cast<int>(code);
    exited_ = true;
}

#endif
