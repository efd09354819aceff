// Drives one run of a program (by default the built kestrum) through pipes, the way a GUI does:
// the program runs in a fresh temporary working directory, its standard input is a pipe we write
// lines into, its standard output and standard error are pipes we read with timeouts. Nothing here
// ever blocks without a deadline. A failed expectation records a test failure carrying the whole
// transcript and kills the program, so later expectations of the same test fail at once.
// On Windows the program's output comes in the platform's text form; a CR LF pair is kept as a line
// feed, so tests compare lines, not line-end bytes.
#pragma once
#include <chrono>
#include <cstdint>
#include <source_location>
#include <string>
#include <sys/types.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
inline constexpr bool AddressSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool AddressSanitized = false;
#endif
// Whether cSession::limitmemory can be used: a POSIX build run natively without AddressSanitizer.
inline constexpr bool MemoryCanBeLimited =
#ifdef _WIN32
    false;
#else
    !AddressSanitized && sizeof(KESTRUM_EMULATOR) <= 1;
#endif

class cSession {
  public:
    static constexpr int DefaultTimeoutMs = 10000;
    // Failures are reported at the test line that made the call.
    using Where = std::source_location;

    // Makes the temporary working directory; nothing runs yet (write fixtures first, then start).
    // The built kestrum is started through the emulator the build runs its programs with, if any
    // (qemu for a 32-bit build on a kernel without 32-bit support); another program directly.
    cSession() : cSession(KESTRUM_BIN, KESTRUM_EMULATOR) {}
    explicit cSession(std::string program, std::string emulator = "");
    // Kills the program if it still runs and removes the directory.
    ~cSession();
    cSession(const cSession&) = delete;
    cSession& operator=(const cSession&) = delete;

    // The working directory and the path of a file in it.
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const;
    // Writes a file (an ini fixture, say) into the working directory, byte for byte.
    void writefile(const std::string& name, const std::string& content);

    // Holds the address space of the program started next to this many bytes, so that a large
    // allocation fails as on a machine short of memory (POSIX only: on Windows the start fails).
    // Only where MemoryCanBeLimited: an emulator's and AddressSanitizer's own reservations count too.
    void limitmemory(std::uint64_t bytes) { memorylimit_ = bytes; }

    // Starts the program with these arguments (after the program name). False, with a failure, when
    // it cannot be started or was started already.
    bool start(const std::vector<std::string>& args = {}, Where where = Where::current());

    // Writes the line and a line feed to the program's standard input.
    void send(const std::string& line, int timeout_ms = DefaultTimeoutMs, Where where = Where::current());
    // Writes the bytes as they are (partial lines, carriage returns, no line end).
    void sendraw(const std::string& bytes, int timeout_ms = DefaultTimeoutMs, Where where = Where::current());
    // Closes the program's standard input: it sees the end of input.
    void closeinput();
    // Sends a signal to the program (POSIX only: on Windows a failure).
    void sendsignal(int signal);

    // Waits for a line of standard output that contains a match of the ECMAScript pattern and
    // returns it without its line feed; lines before it are passed over. A line still being written
    // matches once no more output has come for a short while (messages that end without a line
    // feed). On timeout: a failure with the transcript, the program killed, "" returned.
    std::string expect(const std::string& pattern, int timeout_ms = DefaultTimeoutMs,
                       Where where = Where::current());
    // Waits for the program to exit with this status (a failure when it exits otherwise, dies from
    // a signal or still runs at the timeout). True on the expected status.
    bool expect_exit(int status, int timeout_ms = DefaultTimeoutMs, Where where = Where::current());
    // Reads standard output until the program closes it (normally by exiting) and returns all of it
    // that no expect has passed over yet, byte for byte. On timeout: a failure, the program killed.
    std::string readall(int timeout_ms = DefaultTimeoutMs, Where where = Where::current());

    // Everything seen so far: the whole standard output and standard error, and the transcript of
    // lines sent ("> ") and output received ("< ") in their order.
    const std::string& output() const { return out_; }
    const std::string& errors() const { return err_; }
    std::string transcript() const;
    // False once an expectation of this session has failed.
    bool ok() const { return ok_; }

#ifdef _WIN32
    // For tests of the driver itself: when set, it is asked before each attempt to start the program
    // (the first is 1) and that attempt fails with the error code it gives, as if CreateProcess had
    // failed; 0 lets the attempt go ahead.
    static unsigned (*startfault)(int attempt);
#endif

  private:
    static int ms_until(std::chrono::steady_clock::time_point deadline);
    void fail(const std::string& what, Where where);
    void kill_program();
    // Waits up to timeout_ms for output or the end of output; reads whatever is there. False on timeout.
    bool pump(int timeout_ms);
    void reap(bool wait);
    void writeall(const std::string& bytes, int timeout_ms, Where where);
    void note(const std::string& text);
    // Adds output received to the transcript.
    void logoutput(const char* bytes, std::size_t n);
    bool started() const;
    // How the program ended, as the transcript and expect_exit say it ("exited with 3").
    std::string exitstate() const;
    bool exitedwith(int status) const;

    std::string program_;
    std::string emulator_;
    std::uint64_t memorylimit_ = 0;
    std::string dir_;
#ifdef _WIN32
    // Handles (HANDLE) of the program and of our ends of its pipes.
    void drain(void*& pipe, std::string& into, bool& eof, bool& cr, bool is_stdout);
    bool launched_ = false;
    void* process_ = nullptr;
    void* in_ = nullptr;
    void* out_fd_ = nullptr;
    void* err_fd_ = nullptr;
    // A carriage return ended the output read so far; it is held back, since a line feed may follow.
    bool outcr_ = false;
    bool errcr_ = false;
#else
    void drain(int& fd, std::string& into, bool& eof, bool is_stdout);
    pid_t pid_ = -1;
    int in_ = -1; // our end of the program's standard input
    int out_fd_ = -1;
    int err_fd_ = -1;
#endif
    bool outeof_ = false;
    bool erreof_ = false;
    bool exited_ = false;
    int waitstatus_ = 0;
    bool ok_ = true;
    std::string out_;
    std::string err_;
    std::size_t consumed_ = 0; // how much of out_ expect and readall have passed over
    std::chrono::steady_clock::time_point lastout_{};
    std::string log_;
    bool logatlinestart_ = true;
};
