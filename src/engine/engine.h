// The engine-mode object: the searcher and the protocol state of the xboard and UCI front ends.
#pragma once
#include <cstdint>
#include <string>

#include "search/searcher.h"

class cEngine {
  public:
    tMove pondermove = NullMove;
    cSearcher searcher;
    int enginecolour = NoSide;
    int levelmoves = 0;
    bool useponder = false;
    bool analyzemode = false;

    // xboard game state kept beside the clock: the depth cap of "sd" (-1 for none), whether the game
    // has a clock at all, and the last "time" and "otim" values in milliseconds (-1 before any).
    int sdcap = -1;
    bool gameclock = false;
    std::int64_t owntime = -1;
    std::int64_t opptime = -1;
    // UCI: a line that ended a search, run by the loop after the bestmove line.
    std::string ucipending;
    bool ucihaspending = false;

    cEngine();

    // xboard
    [[noreturn]] void process_xboard();
    void startxboard();
    void sayfeatures();
    void xboardlevel(std::string line, int skip);
    void xboard_think();
    void xboard_ponder();
    bool checkresult();
    // coordinate move input, both protocols
    bool parse_move(std::string text);
    // UCI
    void process_uci();
    void initucioptions();
    void sayversion();
    void sayucioptions();
    void setucioptions(std::string line);
    void uciposition(std::string line);
    void init_go();
    void uci_go(std::string line);

  private:
    // An xboard command word and its handler. The words are tested in table order as substrings of
    // the line, and the first one found runs, with the line and the index at which the word stands.
    struct sXboardWord {
        const char* word;
        void (*handle)(cEngine& engine, const std::string& command, std::size_t at);
    };
    static const sXboardWord xboardwords[];

    [[noreturn]] void xboardquit();
    bool handlexboard(const std::string& command);
    void setupxboardclock();
    void resetxboardclock();
    tMove firstlegalmove();
    bool handleuci(const std::string& line);
};
