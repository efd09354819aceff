#include "engine/driver.h"

#include <iostream>
#include <memory>

#include "board/attack.h"
#include "board/bitboards.h"
#include "board/log.h"
#include "board/tables.h"
#include "bookmaker/bookmake.h"
#include "engine/engine.h"
#include "platform/console.h"
#include "platform/stdinput.h"
#include "tester/tester.h"

namespace {
constexpr std::size_t MaxFirstWord = 511;
} // namespace

void init_startup_tables() {
    init_piece_matrices();
    init_attack_tables();
    init_bitboards();
}

int pickrunmode(const std::vector<std::string>& args) {
    int mode = RunEngine;
    for (const auto& a : args) {
        if (a == "-epd")
            mode = RunEpd;
        else if (a == "-bookmake")
            mode = RunBookmake;
        else if (a == "-bench")
            mode = RunBench;
        else if (a == "-mirror")
            mode = RunMirror;
        else if (a == "-regress")
            mode = RunRegress;
    }
    return mode;
}

int start_driver(int argc, char** argv) {
    init_startup_tables();
    logger.on = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    const int mode = pickrunmode(args);
    switch (mode) {
    case RunEngine:
        return driveengine(args);
    case RunBookmake:
        return drivebookmake(args);
    default:
        return drivetester(mode, args);
    }
}

int driveengine(const std::vector<std::string>& args) {
    set_unbuffered_stdout();
    guioutput = true;
    // xboard interrupts a thinking engine with SIGINT; its default action would kill us.
    ignore_sigint();
    auto engine = std::make_unique<cEngine>();
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-ini") engine->searcher.ininame = args[i + 1];
    engine->searcher.readini(engine->searcher.ininame);
    engine->searcher.noinput = false;
    // The first word is held to 511 characters: a longer one is cut, and is an unknown command all the same.
    std::string word;
    while (stdin_readword(word, MaxFirstWord)) {
        if (word == "uci") {
            engine->process_uci();
            break;
        }
        if (word == "xboard") {
            engine->process_xboard();
            break;
        }
        if (word == "quit") break;
        // The line is ended: the greeting of the protocol word that may follow must start a line.
        std::cout << "\nunknown command <" << word << "> use 'uci' or 'xboard' or 'quit'\n";
    }
    return 0;
}
