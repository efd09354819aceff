#include "platform/stdinput.h"

#include <cerrno>
#include <cstring>
#include <limits>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>
#endif

namespace {

// What has been read from descriptor 0 and not yet taken: buf[pos, end).
char buf[65536];
std::size_t pos = 0;
std::size_t end = 0;
bool eofseen = false;

#ifdef _WIN32
// The poll's view of standard input, taken at its first call after the start or a stdin_reset: the
// handle, and whether it is a pipe (else a console).
bool pollready = false;
HANDLE pollhandle = nullptr;
bool pollpipe = false;
// Descriptor 0 is read in binary mode, so every byte arrives as sent (a text-mode read would drop
// the carriage return of a CR LF pair, end the input at a Ctrl-Z, and wait for the byte after a
// lone carriage return).
bool binaryset = false;
#endif

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One read(2) of descriptor 0: bytes read, 0 at the end of input. Errors other than an interrupt
// end the input, so a closed or broken descriptor never makes a caller spin or fail.
std::size_t read_fd0(char* to, std::size_t size) {
    for (;;) {
#ifdef _WIN32
        if (!binaryset) {
            _setmode(0, _O_BINARY);
            binaryset = true;
        }
        int n = _read(0, to, static_cast<unsigned>(size));
#else
        ssize_t n = ::read(0, to, size);
#endif
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
#ifndef _WIN32
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Someone made the descriptor non-blocking: wait until it is readable, then read again.
            pollfd p{0, POLLIN, 0};
            ::poll(&p, 1, -1);
            continue;
        }
#endif
        return 0;
    }
}

// Makes sure the buffer holds at least one byte; false at the end of input.
bool fill() {
    if (pos < end) return true;
    pos = end = 0;
    std::size_t n = read_fd0(buf, sizeof buf);
    eofseen = n == 0;
    end = n;
    return n > 0;
}

} // namespace

bool stdin_readline(std::string& line, std::size_t maxlen) {
    line.clear();
    if (maxlen == 0) maxlen = 1;
    if (!fill()) return false;
    for (;;) {
        std::size_t room = maxlen - line.size();
        std::size_t avail = end - pos;
        std::size_t take = avail < room ? avail : room;
        const char* lf = static_cast<const char*>(std::memchr(buf + pos, '\n', take));
        if (lf) {
            std::size_t len = static_cast<std::size_t>(lf - (buf + pos));
            line.append(buf + pos, len);
            pos += len + 1;
            return true;
        }
        line.append(buf + pos, take);
        pos += take;
        if (line.size() == maxlen) {
            // A line of exactly maxlen characters is whole: take its line feed too.
            if (fill() && buf[pos] == '\n') ++pos;
            return true;
        }
        if (!fill()) return true;
    }
}

bool stdin_readword(std::string& word, std::size_t maxlen) {
    word.clear();
    for (;;) {
        if (!fill()) return false;
        if (!is_space(buf[pos])) break;
        ++pos;
    }
    while (fill() && !is_space(buf[pos])) {
        if (word.size() < maxlen) word.push_back(buf[pos]);
        ++pos;
    }
    return true;
}

bool stdin_readuint(std::uint64_t& value) {
    value = 0;
    while (fill() && (buf[pos] == ' ' || buf[pos] == '\t'))
        ++pos;
    bool digits = false;
    constexpr std::uint64_t maxval = std::numeric_limits<std::uint64_t>::max();
    while (fill() && buf[pos] >= '0' && buf[pos] <= '9') {
        unsigned d = static_cast<unsigned>(buf[pos] - '0');
        value = value > (maxval - d) / 10 ? maxval : value * 10 + d;
        digits = true;
        ++pos;
    }
    return digits;
}

bool stdin_eof() { return pos >= end && eofseen; }

void stdin_reset() {
    pos = end = 0;
    eofseen = false;
#ifdef _WIN32
    pollready = false;
    pollhandle = nullptr;
    binaryset = false;
#endif
}

#ifdef _WIN32

int bioskey() {
    if (pos < end) return 1;
    DWORD n = 0;
    if (!pollready) {
        pollready = true;
        pollhandle = GetStdHandle(STD_INPUT_HANDLE);
        pollpipe = !GetConsoleMode(pollhandle, &n);
        if (!pollpipe) {
            // Window and mouse events would count as input; drop them and whatever is queued.
            SetConsoleMode(pollhandle, n & ~(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
            FlushConsoleInputBuffer(pollhandle);
        }
    }
    if (pollpipe) {
        // A broken pipe (or a file) counts as input: the next read returns at once.
        if (!PeekNamedPipe(pollhandle, nullptr, 0, nullptr, &n, nullptr)) return 1;
        return n > 0 ? 1 : 0;
    }
    // One queued event alone (a key release, say) is no input.
    GetNumberOfConsoleInputEvents(pollhandle, &n);
    return n <= 1 ? 0 : 1;
}

#else

int bioskey() {
    if (pos < end) return 1;
    for (;;) {
        fd_set readset;
        FD_ZERO(&readset);
        FD_SET(0, &readset);
        timeval zero{0, 0};
        int r = ::select(1, &readset, nullptr, nullptr, &zero);
        if (r >= 0) return r > 0 && FD_ISSET(0, &readset) ? 1 : 0;
        if (errno != EINTR) return 1; // an unusable descriptor: the next read meets the end of input
    }
}

#endif
