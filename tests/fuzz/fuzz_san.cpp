// SAN reading: the first line is a FEN (the start position when it is refused), every later word a
// move in SAN. Each word reads as a legal move of the position or as NullMove, and leaves the
// position as it was; a legal move is written back in SAN to the same move, then played.
#include <sstream>

#include "board/makemove.h"
#include "board/notation.h"
#include "fuzzcommon.h"

namespace {
cMovelist movelist;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::text(data, size);
    const std::size_t eol = input.find('\n');
    const std::string fen = input.substr(0, eol);
    cBoard board;
    cMaterial material;
    cHistory history;
    if (!setepdposition(fen, board, material, history)) setepdposition(startfen, board, material, history);

    std::istringstream words(eol == std::string::npos ? std::string() : input.substr(eol + 1));
    for (std::string san; words >> san && history.hasroom(2);) {
        board.ply = 0;
        const cBoard before = board;
        const cMaterial beforematerial = material;
        const tMove move = santomove(san, board, material);
        fuzz::check(fuzz::sameboard(board, before) && fuzz::samematerial(material, beforematerial),
                    "reading SAN leaves the position", san + "\n" + fenfromboard(before, material));
        if (move == NullMove) continue;
        fuzz::check(fuzz::islegalmove(board, material, history, movelist, move), "SAN reads as a legal move",
                    san + " -> " + printmove(move) + "\n" + fenfromboard(board, material));
        const std::string written = movetosan(move, board, material, history);
        board.ply = 0;
        fuzz::check(santomove(written, board, material) == move, "written SAN reads back to the move",
                    san + " -> " + printmove(move) + " -> " + written + "\n" + fenfromboard(board, material));
        tMove m = move;
        makemove(board, material, history, m);
        fuzz::checkposition(board, material, san);
    }
    return 0;
}
