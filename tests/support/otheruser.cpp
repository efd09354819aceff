/*
 * Finds the user "nobody", hands files to its group, and runs a call in a forked child that has
 * switched to that user, sending the call's text back through a pipe. The result pairs the child's
 * exit status with that text. On Windows every function refuses, and run's result keeps its
 * default status of -1 with no output.
 */
#include "otheruser.h"

#ifdef _WIN32

namespace otheruser {
bool find(sUser&, std::string& whynot) {
    whynot = "a Windows process cannot run code as another user here";
    return false;
}
bool setgroup(const std::string&, unsigned) { return false; }
sResult run(const sUser&, const std::function<int(std::string&)>&) { return {}; }
} // namespace otheruser

#else

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace otheruser {

bool find(sUser& user, std::string& whynot) {
    if (geteuid() != 0) {
        whynot = "this process has no administrator rights, so it cannot run code as another user";
        return false;
    }
    const passwd* nobody = getpwnam("nobody");
    // A uid of 0 would give the child the same rights this process has, so it does not count as
    // another user.
    if (!nobody || nobody->pw_uid == 0) {
        whynot = "there is no user \"nobody\" to run code as";
        return false;
    }
    user.uid = nobody->pw_uid;
    user.gid = nobody->pw_gid;
    return true;
}

bool setgroup(const std::string& path, unsigned gid) {
    // An owner of -1 leaves the file's owner as it is and changes only its group.
    return ::chown(path.c_str(), static_cast<uid_t>(-1), gid) == 0;
}

sResult run(const sUser& user, const std::function<int(std::string&)>& call) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {-1, "fork failed"};
    }
    if (child == 0) {
        close(fds[0]);
        const gid_t group = user.gid;
        // The groups must be dropped before setuid, because after it the process may no longer
        // change them; the geteuid check makes sure the switch really took hold.
        if (setgroups(1, &group) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0 ||
            geteuid() != user.uid) {
            const char why[] = "the child could not switch to the other user";
            (void)!write(fds[1], why, sizeof why - 1);
            // Exit status 125 marks a failed switch, and the reason goes through the pipe as the
            // output.
            _exit(125);
        }
        std::string output;
        const int status = call(output);
        for (std::size_t done = 0; done < output.size();) {
            const ssize_t n = write(fds[1], output.data() + done, output.size() - done);
            // Status 126 marks output that could not be written whole.
            if (n <= 0) _exit(126);
            done += static_cast<std::size_t>(n);
        }
        // No exit handlers: the child must not run the parent's.
        _exit(status & 0xff);
    }
    // The parent closes its write end so that read returns 0 once the child has closed its own.
    close(fds[1]);
    sResult result;
    char chunk[4096];
    // Reads until end of file, retrying on EINTR and stopping on any other error.
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) != 0;) {
        if (n > 0)
            result.output.append(chunk, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace otheruser

#endif
