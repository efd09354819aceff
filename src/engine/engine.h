// The engine-mode object: the searcher and the protocol state of the xboard and UCI front ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

    // The game: operations on the searcher's position for both protocols. Each starts at the root of
    // the search's line (ply 0); a move played leaves the line one ply down until the next operation.
    // Sets the position from FEN or EPD text with an empty history; false keeps the position as it was.
    bool setposition(const std::string& fen);
    // Plays coordinate moves in turn (parse_move) up to the first that is not legal; the count played.
    std::size_t playmoves(const std::vector<std::string>& moves);
    // Plays a legal move of the position as a game move.
    void playmove(tMove move);
    // Takes back the last n game moves; false, with none taken back, when the game has fewer.
    bool takeback(unsigned n);
    // Whether a move word, of any origin, is a legal move of the position, which stays as it is.
    bool islegalhere(tMove move);
    // Whether reply is a legal answer to move in the position, which stays as it is; false when either
    // is no move or the history has no room for both.
    bool legalreply(tMove move, tMove reply);
    // The first legal move (NullMove when there is none) and the number of legal moves; the moves are
    // made and taken back in generation order, up to the first or all of them.
    tMove firstlegalmove();
    unsigned legalmovecount();
    unsigned sidetomove() const { return searcher.board.side; }
    // Runs the searcher's compute on positions of its own (the perft suite): the game's board,
    // material and history come back as they were.
    void computeaside();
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
    // The legal move from one square to another, with that promotion piece when one is given (0 for
    // any), or NullMove; the walk stops at the move found.
    tMove findmove(unsigned from, unsigned to, unsigned prom);
    bool handleuci(const std::string& line);
};
