/*
 * Hands the command line to the driver and returns its exit status.
 */
#include "engine/driver.h"

int main(int argc, char** argv) { return start_driver(argc, argv); }
