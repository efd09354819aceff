// Program start: fills the start-up tables and runs the mode the command line chooses.
#pragma once
#include <string>
#include <vector>

#include "tester/runmode.h"

void init_startup_tables();
// The last mode switch wins.
int pickrunmode(const std::vector<std::string>& args);
// Returns the program's exit status.
int start_driver(int argc, char** argv);
int driveengine(const std::vector<std::string>& args);
