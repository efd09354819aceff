#include "engine/driver.h"

int main(int argc, char** argv) {
    start_driver(argc, argv);
    return 0;
}
