#include "engine/driver.h"

#include "board/attack.h"
#include "board/bitboards.h"
#include "board/log.h"
#include "board/tables.h"

void init_startup_tables() {
    init_piece_matrices();
    init_attack_tables();
    init_bitboards();
}

void start_driver(int, char**) {
    init_startup_tables();
    logger.on = false;
}
