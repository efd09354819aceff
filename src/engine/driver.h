// Program start: fills the start-up tables and runs the mode the command line chooses.
#pragma once

void init_startup_tables();
void start_driver(int argc, char** argv);
