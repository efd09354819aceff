// EPD lines as the EPD suite reads them: each line splits into a position and its bm/am moves without
// a fault; an accepted position passes the board checks, every listed move reads as a legal move or
// none, and the SAN of each legal move (what the suite compares) reads back to that move.
#include "board/notation.h"
#include "fuzzcommon.h"
#include "tester/tester.h"

namespace {
cMovelist movelist;
constexpr std::size_t MaxLines = 8;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = fuzz::lines(fuzz::text(data, size));
    for (std::size_t l = 0; l < lines.size() && l < MaxLines; ++l) {
        const sEpdline record = parseepdline(lines[l]);
        fuzz::check(record.epdop == 0 || record.epdop == EpdBest || record.epdop == EpdAvoid,
                    "the operation is bm, am or none", lines[l]);
        cBoard board;
        cMaterial material;
        cHistory history;
        if (!setepdposition(record.epd, board, material, history)) continue;
        fuzz::checkposition(board, material, lines[l]);
        const cBoard start = board;

        for (const std::string& san : record.epdmoves) {
            const tMove move = santomove(san, board, material);
            fuzz::check(fuzz::sameboard(board, start), "reading a listed move leaves the position", lines[l]);
            if (move == NullMove) continue;
            fuzz::check(fuzz::islegalmove(board, material, history, movelist, move),
                        "a listed move reads as a legal move", lines[l] + "\n" + san);
        }

        board.ply = 0;
        gen_all_moves(board, material, movelist, NullMove);
        std::vector<tMove> legalmoves;
        for (unsigned i = 0; i < movelist.movecount[0]; ++i) {
            tMove m = movelist.moves[0][i];
            if (!makemove(board, material, history, m)) legalmoves.push_back(m);
            takemove(board, material, history);
        }
        for (const tMove m : legalmoves) {
            const std::string san = movetosan(m, board, material, history);
            fuzz::check(fuzz::sameboard(board, start), "writing SAN leaves the position", lines[l]);
            fuzz::check(santomove(san, board, material) == m, "the SAN of a legal move reads back to it",
                        lines[l] + "\n" + printmove(m) + " -> " + san);
        }
    }
    return 0;
}
