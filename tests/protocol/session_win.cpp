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

std::string lasterror(const std::string& call) { return call + ": error " + std::to_string(GetLastError()); }

void closehandle(void*& handle) {
    if (handle) CloseHandle(handle);
    handle = nullptr;
}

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
    // The program runs in dir_, so a relative path must be resolved here.
    const std::string program = std::filesystem::absolute(program_).string();
    std::string cmdline = quoted(program);
    for (const std::string& a : args) {
        cmdline += ' ';
        cmdline += quoted(a);
    }

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childin = nullptr, childout = nullptr, childerr = nullptr;
    HANDLE ourin = nullptr, ourout = nullptr, ourerr = nullptr;
    if (!CreatePipe(&childin, &ourin, &inherit, PipeBytes) ||
        !CreatePipe(&ourout, &childout, &inherit, PipeBytes) ||
        !CreatePipe(&ourerr, &childerr, &inherit, PipeBytes)) {
        const std::string why = lasterror("CreatePipe");
        for (HANDLE h : {childin, childout, childerr, ourin, ourout, ourerr})
            if (h) CloseHandle(h);
        return fail(why, where), false;
    }
    // Only the program's ends are inherited.
    for (HANDLE h : {ourin, ourout, ourerr})
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
    DWORD nowait = PIPE_NOWAIT;
    SetNamedPipeHandleState(ourin, &nowait, nullptr, nullptr);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childin;
    startup.hStdOutput = childout;
    startup.hStdError = childerr;
    PROCESS_INFORMATION info{};
    const bool made = CreateProcessA(program.c_str(), cmdline.data(), nullptr, nullptr, TRUE,
                                     DETACHED_PROCESS, nullptr, dir_.c_str(), &startup, &info);
    CloseHandle(childin);
    CloseHandle(childout);
    CloseHandle(childerr);
    launched_ = true;
    lastout_ = Clock::now();
    if (!made) {
        // As the POSIX form reports it: the program ends at once with status 127 and a message.
        for (HANDLE h : {ourin, ourout, ourerr})
            CloseHandle(h);
        err_ = "session: cannot execute the program (" + lasterror("CreateProcess") + ")\n";
        outeof_ = erreof_ = exited_ = true;
        waitstatus_ = 127;
        return true;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    in_ = ourin;
    out_fd_ = ourout;
    err_fd_ = ourerr;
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
