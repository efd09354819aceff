// Runs a call in a child process as another user than this process's, for tests of what a file's
// owner may do that someone else may not. Only a process with administrator rights on a POSIX
// system can switch to another user; elsewhere the tests that need one are skipped.
#pragma once
#include <functional>
#include <string>

namespace otheruser {

struct sUser {
    unsigned uid = 0;
    unsigned gid = 0; // its primary group, the only group the child keeps
};

// The user "nobody" with its primary group, when this process may run code as it; otherwise false,
// with the reason in whynot.
bool find(sUser& user, std::string& whynot);

struct sResult {
    int status = -1;    // the call's return value, or -1 when the child did not end normally
    std::string output; // what the call put in its string
};

// Gives the file to this group, keeping its owner (false when it cannot).
bool setgroup(const std::string& path, unsigned gid);

// Runs the call in a child process as the user and returns what it gave back.
sResult run(const sUser& user, const std::function<int(std::string& output)>& call);

} // namespace otheruser
