// The session driver: what both forms share, and the POSIX form (fork, exec, pipes and signals) of
// the parts that session_win.cpp gives in the Windows form.
#include "protocol/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "stdin_fd.h"

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A line still being written is taken as whole once the program has been quiet this long.
constexpr int QuietMs = 200;
// The transcript in a failure message keeps this much of its end.
constexpr std::size_t TranscriptTail = 30000;

// Escapes carriage returns, line feeds and tabs so that each sent line shows its exact bytes on
// one transcript line: "go\r" shows as go\r.
std::string visible(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else
            shown.push_back(c);
    }
    return shown;
}

#ifndef _WIN32
// Sets fd to -1 after closing it, so a second call does nothing and the fd >= 0 checks in pump and
// drain treat it as closed.
void closefd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}
#endif

} // namespace

// Clamped at 0, because callers take 0 as the timeout; the truncation means that 0.9 ms left also
// reads as 0.
int cSession::ms_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

#ifndef _WIN32
cSession::cSession(std::string program, std::string emulator)
    : program_(std::move(program)), emulator_(std::move(emulator)) {
    // A write to a program that has exited must come back as an error, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    std::string templ = (std::filesystem::temp_directory_path() / "kestrum-session-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so templ becomes the made directory's path;
    // on failure dir_ stays empty and start refuses to run.
    if (::mkdtemp(templ.data()))
        dir_ = templ;
    else
        ADD_FAILURE() << "cannot make a temporary directory: " << std::strerror(errno);
}

cSession::~cSession() {
    // The program is killed before its working directory is removed, since it runs inside it.
    kill_program();
    closefd(out_fd_);
    closefd(err_fd_);
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

#endif

std::string cSession::path(const std::string& name) const { return dir_ + "/" + name; }

void cSession::writefile(const std::string& name, const std::string& content) {
    std::ofstream file(path(name), std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    if (!file) ADD_FAILURE() << "cannot write " << path(name);
}

#ifndef _WIN32
bool cSession::start(const std::vector<std::string>& args, Where where) {
    // A session starts once: a second start, or one with no working directory, fails the test and
    // returns false.
    if (pid_ > 0 || dir_.empty()) {
        fail(pid_ > 0 ? "start: the program was started already" : "start: no working directory", where);
        return false;
    }
    // The program runs in dir_, so a relative path must be resolved here.
    std::string program = std::filesystem::absolute(program_).string();
    std::vector<std::string> argstore;
    // With an emulator, the emulator is argv[0] and the program its first argument.
    if (!emulator_.empty()) argstore.push_back(emulator_);
    argstore.push_back(program);
    argstore.insert(argstore.end(), args.begin(), args.end());
    // argv points into argstore's strings, so argstore must stay alive and unchanged until execv.
    std::vector<char*> argv;
    for (std::string& a : argstore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int inpipe[2], outpipe[2], errpipe[2];
    // Each pipe is close-on-exec, so the child keeps only the copies that dup2 puts on 0, 1 and 2;
    // a failure closes every pipe end made before it.
    if (fd_pipe_cloexec(inpipe) != 0)
        return fail("pipe: " + std::string(std::strerror(errno)), where), false;
    if (fd_pipe_cloexec(outpipe) != 0) {
        ::close(inpipe[0]), ::close(inpipe[1]);
        return fail("pipe: " + std::string(std::strerror(errno)), where), false;
    }
    if (fd_pipe_cloexec(errpipe) != 0) {
        for (int fd : {inpipe[0], inpipe[1], outpipe[0], outpipe[1]})
            ::close(fd);
        return fail("pipe: " + std::string(std::strerror(errno)), where), false;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        if (::chdir(dir_.c_str()) != 0) ::_exit(126);
        ::dup2(inpipe[0], 0);
        ::dup2(outpipe[1], 1);
        ::dup2(errpipe[1], 2);
        // The program gets the default dispositions, whatever the test program set for itself.
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        // Unblocks every signal, since the child inherits the test program's signal mask across
        // fork and exec.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // The exit codes 126, 125 and 127 tell a failed chdir, a failed setrlimit and a failed
        // exec apart.
        if (memorylimit_ > 0) {
            const rlimit limit{static_cast<rlim_t>(memorylimit_), static_cast<rlim_t>(memorylimit_)};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
        }
        ::execv(argv[0], argv.data());
        const char msg[] = "session: cannot execute the program\n";
        (void)!::write(2, msg, sizeof msg - 1);
        ::_exit(127);
    }
    ::close(inpipe[0]);
    ::close(outpipe[1]);
    ::close(errpipe[1]);
    // The parent has already closed the child's ends, so the program sees the end of input once
    // in_ closes, and the output reads reach EOF once the program exits.
    if (pid < 0) {
        ::close(inpipe[1]), ::close(outpipe[0]), ::close(errpipe[0]);
        return fail("fork: " + std::string(std::strerror(errno)), where), false;
    }
    pid_ = pid;
    in_ = inpipe[1];
    out_fd_ = outpipe[0];
    err_fd_ = errpipe[0];
    // Non-blocking ends let writeall and drain stop on EAGAIN instead of stalling.
    for (int fd : {in_, out_fd_, err_fd_})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Starts the quiet timer that expect uses for an unfinished last line.
    lastout_ = Clock::now();
    return true;
}

#endif

void cSession::send(const std::string& line, int timeout_ms, Where where) {
    // The line goes into the transcript before the write, so a failing write still shows what was
    // sent.
    note("> " + visible(line) + "\n");
    writeall(line + "\n", timeout_ms, where);
}

void cSession::sendraw(const std::string& bytes, int timeout_ms, Where where) {
    // Unlike send, no line end is added.
    note("> " + visible(bytes) + " (raw)\n");
    writeall(bytes, timeout_ms, where);
}

#ifndef _WIN32
void cSession::writeall(const std::string& bytes, int timeout_ms, Where where) {
    // Once a failure has cleared ok_, every later write is skipped, so only the first failure is
    // reported.
    if (!ok_) return;
    if (in_ < 0) return fail("send after the input was closed (or the program was not started)", where);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes; done advances past each part until all are
        // written.
        ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) return fail("send: the program no longer reads its input", where);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return fail("send: " + std::string(std::strerror(errno)), where);
        // The pipe is full: keep reading the program's output so neither side waits for the other.
        if (ms_until(deadline) == 0) return fail("send: the program took no input within the timeout", where);
        // Waits up to 50 ms for room in the pipe or for output, then drains both outputs, so a
        // program blocked on a full output pipe can go back to reading its input.
        pollfd fds[3] = {{in_, POLLOUT, 0}, {out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
        ::poll(fds, 3, std::min(ms_until(deadline), 50));
        drain(out_fd_, out_, outeof_, true);
        drain(err_fd_, err_, erreof_, false);
    }
}

void cSession::closeinput() {
    note("> (end of input)\n");
    // After this, the program reads the end of input and any later send fails.
    closefd(in_);
}

void cSession::sendsignal(int signal) {
    note("> (signal " + std::to_string(signal) + ")\n");
    // Reaps first, so a pid that has already been waited for is never signalled.
    reap(false);
    if (pid_ > 0 && !exited_) ::kill(pid_, signal);
}

bool cSession::started() const { return pid_ > 0; }

bool cSession::exitedwith(int status) const {
    // Uses the status that reap stored; an end by a signal never matches.
    return !WIFSIGNALED(waitstatus_) && WEXITSTATUS(waitstatus_) == status;
}

std::string cSession::exitstate() const {
    return WIFSIGNALED(waitstatus_) ? "ended by signal " + std::to_string(WTERMSIG(waitstatus_))
                                    : "exited with " + std::to_string(WEXITSTATUS(waitstatus_));
}
#endif

// Returns the first unconsumed whole line that the pattern matches anywhere (regex_search, so
// anchors are needed), consuming and skipping the lines before it. An unfinished last line counts
// once it matches and the output has ended or been quiet for QuietMs, as with a prompt such as
// "Enter depth" that has no line end.
std::string cSession::expect(const std::string& pattern, int timeout_ms, Where where) {
    if (!ok_) return "";
    const std::regex re(pattern);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        for (std::size_t lf; (lf = out_.find('\n', consumed_)) != std::string::npos;) {
            std::string line = out_.substr(consumed_, lf - consumed_);
            consumed_ = lf + 1;
            if (std::regex_search(line, re)) return line;
        }
        std::string partial = out_.substr(consumed_);
        bool partialmatch = !partial.empty() && std::regex_search(partial, re);
        int quietleft =
            QuietMs -
            static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastout_).count());
        if (partialmatch && (outeof_ || quietleft <= 0)) {
            consumed_ = out_.size();
            return partial;
        }
        if (outeof_) {
            fail("expect /" + pattern + "/: the output ended without a matching line", where);
            return "";
        }
        int wait = ms_until(deadline);
        if (wait == 0) {
            fail("expect /" + pattern + "/: no matching line within " + std::to_string(timeout_ms) + " ms",
                 where);
            return "";
        }
        // With a matching partial line, pumps only until the quiet time runs out (at least 1 ms),
        // so that line is returned without waiting out the whole deadline.
        pump(partialmatch ? std::min(wait, std::max(quietleft, 1)) : wait);
    }
}

bool cSession::expect_exit(int status, int timeout_ms, Where where) {
    if (!ok_) return false;
    if (!started()) return fail("expect_exit: the program was not started", where), false;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // Polls waitpid without blocking and pumps the output every 20 ms between polls, so the
    // program cannot stall on a full pipe while it ends.
    for (reap(false); !exited_; reap(false)) {
        if (ms_until(deadline) == 0) {
            fail("expect_exit " + std::to_string(status) + ": still running after " +
                     std::to_string(timeout_ms) + " ms",
                 where);
            return false;
        }
        pump(std::min(ms_until(deadline), 20));
    }
    // Collect what the program wrote before it ended.
    while (!(outeof_ && erreof_) && ms_until(deadline) > 0)
        pump(std::min(ms_until(deadline), 20));
    if (!exitedwith(status)) {
        fail("expect_exit " + std::to_string(status) + ": " + exitstate(), where);
        return false;
    }
    return true;
}

// Returns everything not yet consumed up to the end of standard output; on a timeout it fails the
// session and returns what has arrived so far.
std::string cSession::readall(int timeout_ms, Where where) {
    if (!ok_) return "";
    if (!started()) return fail("readall: the program was not started", where), "";
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!outeof_) {
        if (ms_until(deadline) == 0) {
            std::string rest = out_.substr(consumed_);
            fail("readall: the output did not end within " + std::to_string(timeout_ms) + " ms", where);
            return rest;
        }
        pump(ms_until(deadline));
    }
    std::string rest = out_.substr(consumed_);
    consumed_ = out_.size();
    return rest;
}

std::string cSession::transcript() const {
    std::string text = "working directory " + dir_ + "\n--- transcript (> sent, < received) ---\n";
    // The log keeps its last TranscriptTail bytes, but standard error keeps its first.
    if (log_.size() > TranscriptTail)
        text += "(" + std::to_string(log_.size() - TranscriptTail) + " bytes before)\n" +
                log_.substr(log_.size() - TranscriptTail);
    else
        text += log_;
    if (!logatlinestart_) text += "\n(no line end yet)\n";
    if (!err_.empty()) text += "--- standard error ---\n" + err_.substr(0, TranscriptTail) + "\n";
    if (exited_) text += "--- " + exitstate() + " ---\n";
    return text;
}

void cSession::fail(const std::string& what, Where where) {
    // Takes in pending output and the exit status before building the transcript, then kills the
    // program; ok_ false makes the later send, expect and expect_exit calls return at once. The
    // failure is reported at where, the caller's location.
    pump(0);
    reap(false);
    std::string text = transcript();
    ok_ = false;
    kill_program();
    ADD_FAILURE_AT(where.file_name(), where.line()) << what << "\n" << text;
}

#ifndef _WIN32
// Closes the input and reaps without waiting, and only if the program still runs sends SIGKILL and
// waits for it.
void cSession::kill_program() {
    closefd(in_);
    reap(false);
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        reap(true);
    }
}

// Returns true only when new bytes arrived or an output reached its end.
bool cSession::pump(int timeout_ms) {
    pollfd fds[2];
    nfds_t n = 0;
    if (out_fd_ >= 0) fds[n++] = {out_fd_, POLLIN, 0};
    if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
    if (n == 0) {
        // Both outputs ended; only the exit is left to wait for.
        if (timeout_ms > 0) ::poll(nullptr, 0, std::min(timeout_ms, 10));
        return false;
    }
    int r = ::poll(fds, n, timeout_ms);
    // A poll error or a timeout counts as nothing new.
    if (r <= 0) return false;
    std::size_t before = out_.size() + err_.size();
    bool wasout = outeof_, waserr = erreof_;
    drain(out_fd_, out_, outeof_, true);
    drain(err_fd_, err_, erreof_, false);
    return out_.size() + err_.size() != before || outeof_ != wasout || erreof_ != waserr;
}

// Reads until EAGAIN; a read of 0 bytes or any error other than EINTR marks the end of that output
// and closes the fd, which ends the loop. Only standard output restarts the quiet timer and enters
// the transcript.
void cSession::drain(int& fd, std::string& into, bool& eof, bool is_stdout) {
    char chunk[65536];
    while (fd >= 0) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            into.append(chunk, static_cast<std::size_t>(n));
            if (is_stdout) {
                lastout_ = Clock::now();
                logoutput(chunk, static_cast<std::size_t>(n));
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        eof = true;
        closefd(fd);
    }
}

void cSession::reap(bool wait) {
    if (pid_ <= 0 || exited_) return;
    for (;;) {
        pid_t r = ::waitpid(pid_, &waitstatus_, wait ? 0 : WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        // ECHILD means there is no child left to wait for, so it is taken as an exit and callers
        // stop waiting.
        if (r == pid_ || (r < 0 && errno == ECHILD)) exited_ = true;
        return;
    }
}

#endif

void cSession::note(const std::string& text) {
    // Starts a new log line when program output stopped mid-line, so a sent line never joins a
    // received one.
    if (!logatlinestart_) log_ += "\n";
    log_ += text;
    logatlinestart_ = true;
}

// Puts "< " at each line start and escapes only \r, keeping \n as the transcript's line break.
void cSession::logoutput(const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (logatlinestart_) log_ += "< ";
        if (bytes[i] == '\r')
            log_ += "\\r";
        else
            log_.push_back(bytes[i]);
        logatlinestart_ = bytes[i] == '\n';
    }
}
