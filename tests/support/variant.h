// The texts in which the Windows build's output differs, as the tests expect them; chosen by the
// same constants the program reads.
#pragma once
#include <string>

#include "platform/buildvariant.h"

// The line the Windows build writes at every time allocation of a search in this mode ("" elsewhere).
inline std::string modeline(unsigned mode) {
    return ShowsAllocationMode ? "\nmode = " + std::to_string(mode) + "\n" : "";
}

// The program's name in the xboard "myname" feature and the UCI "id name" line.
inline const std::string Myname = WindowsBuild ? "kestrum" : "Kestrum 1.0";
