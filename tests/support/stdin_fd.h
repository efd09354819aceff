// The descriptor calls the tests use to put a file or a pipe on standard input (descriptor 0), in
// the POSIX form and the Windows C runtime's form, and the pipes the POSIX session driver starts the
// engine on. Files and pipes are opened in binary mode, so the engine's reader sees the bytes as
// written.
#pragma once
#include <fcntl.h>

#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

inline int fd_open_read(const std::string& path) {
#ifdef _WIN32
    return ::_open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
    return ::open(path.c_str(), O_RDONLY);
#endif
}

// Makes a pipe: fds[0] the read end, fds[1] the write end. 0 on success, as pipe(2).
inline int fd_pipe(int fds[2]) {
#ifdef _WIN32
    return ::_pipe(fds, 1 << 16, _O_BINARY);
#else
    return ::pipe(fds);
#endif
}

#ifndef _WIN32
// Makes a pipe whose two ends a program the test starts does not inherit (both are closed at exec).
// 0 on success, as pipe(2). macOS has no pipe2: there the flag is set on each end just after.
inline int fd_pipe_cloexec(int fds[2]) {
#ifdef __APPLE__
    if (::pipe(fds) != 0) return -1;
    if (::fcntl(fds[0], F_SETFD, FD_CLOEXEC) == 0 && ::fcntl(fds[1], F_SETFD, FD_CLOEXEC) == 0) return 0;
    const int error = errno;
    ::close(fds[0]), ::close(fds[1]);
    errno = error;
    return -1;
#else
    return ::pipe2(fds, O_CLOEXEC);
#endif
}
#endif
