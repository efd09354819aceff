// The descriptor calls the tests use to put a file or a pipe on standard input (descriptor 0), in
// the POSIX form and the Windows C runtime's form. Files and pipes are opened in binary mode, so the
// engine's reader sees the bytes as written.
#pragma once
#include <fcntl.h>

#include <string>

#ifdef _WIN32
#include <io.h>
#else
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
