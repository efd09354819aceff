// The -bookmake mode: replays the opening moves of PGN games and writes how often each move was
// played from each position as an opening book.
#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/material.h"
#include "search/book.h"

struct sBookoptions {
    std::string pgnfile = "nofile.pgn";
    int bookdepth = 28;
    std::string outfile = "default.bin";
    std::string existingfile;
    int outfileset = 0;
    int existingset = 0;
    int mincount = -1;
    int append = 0;
};

// The book being built: records in order of first appearance, and an index from each (key, move)
// pair to its first record.
struct sWorkbook {
    struct sPair {
        U64 key;
        tMove move;
        bool operator==(const sPair&) const = default;
    };
    struct sPairhash {
        std::size_t operator()(const sPair& p) const {
            return static_cast<std::size_t>(p.key ^ (static_cast<U64>(p.move) * 0x9E3779B97F4A7C15ULL));
        }
    };
    std::vector<S_bookentry> entries;
    std::unordered_map<sPair, std::size_t, sPairhash> index;

    // Appends the record as it is, even when its pair is there already.
    void append(const S_bookentry& e);
};

class cBookmake {
  public:
    std::vector<S_bookentry> entries;
    cBoard board;
    cMaterial material;
    cHistory history;
    sBookoptions options;
    std::uint64_t games = 0;        // games opened in the PGN file
    std::uint64_t setupgames = 0;   // of those, skipped for starting from a set-up position
    std::uint64_t stoppedgames = 0; // of those, cut at a move that names no legal move

    cBookmake();
    void getbookoptions();
    // The whole run; false when it failed (nothing read, or the book could not be written).
    bool readpgn();
    // Plays one SAN move; false, changing nothing, for a result word or a move that is not legal.
    bool makesan(const std::string& token);
    void addentry(sWorkbook& book, const S_bookentry& e);
    bool writebook(sWorkbook& book);
    bool readlist(sWorkbook& book);
    void readbook();

  private:
    // The file the book is written to: the output file, or the end of its symbolic links.
    std::string bookpath;

    // Finds bookpath and checks the run's files; false, with the reason printed, when the run must
    // not write.
    bool pathsallowed();
    void readgames(std::istream& in, sWorkbook& book);
    void startgame();
    void parsegame(const std::string& text, sWorkbook& book);
};

// The mode's entry: the command-line words after the program name. 0 on success, 1 on failure.
int drivebookmake(const std::vector<std::string>& words);
