// Program start: fills the start-up tables and runs the mode the command line chooses.
#pragma once
#include <string>
#include <vector>

// Run modes chosen by the command-line switches; the last switch wins.
enum : int { RunEngine = 0, RunEpd = 1, RunBookmake = 2, RunBench = 8, RunMirror = 16, RunRegress = 32 };

void init_startup_tables();
int pickrunmode(const std::vector<std::string>& args);
// Returns the program's exit status.
int start_driver(int argc, char** argv);
int driveengine(const std::vector<std::string>& args);
