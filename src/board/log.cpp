/*
 * Opens the global log file for appending, named after the build date, and marks each start with a
 * banner.
 */
#include "board/log.h"

#include <cstdio>

#include "platform/buildstamp.h"

cLog logger;
bool guioutput = false;

void cLog::init() {
    if (!on) return;
    // Repeated calls keep the open file and write no second banner.
    if (stream.is_open()) return;
    char name[64];
    std::snprintf(name, sizeof name, "%s.log", builddate());
    stream.open(name, std::ios::out | std::ios::app);
    char banner[96];
    std::snprintf(banner, sizeof banner, "\n***New Log Started %s %s***\n", builddate(), buildtime());
    stream << banner;
    stream.flush();
}

void cLog::close() {
    if (!stream.fail()) stream.close();
}
