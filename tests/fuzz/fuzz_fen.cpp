// FEN set-up: any text either is refused with the position kept, or gives a position that passes the
// board self-check, reads back from its own FEN to the same key, mirrors soundly, and is restored
// exactly by the make and take-back of each of its moves (legal or not).
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movelist.h"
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
    cBoard board;
    cMaterial material;
    cHistory history;
    // A refused text keeps the position it was given.
    if (!setepdposition(startfen, board, material, history)) fuzz::fail("start position refused");
    const cBoard before = board;
    if (!setepdposition(input, board, material, history)) {
        fuzz::check(fuzz::sameboard(board, before), "refused FEN keeps the position", input);
        return 0;
    }
    fuzz::checkposition(board, material, input);

    // The mirror test's colour swap: a sound position, and twice gives the position back.
    {
        cBoard mirrored = board;
        cMaterial mirroredmaterial = material;
        cHistory mirroredhistory;
        mirrorboard(mirrored, mirroredmaterial, mirroredhistory);
        fuzz::check(position_check(mirrored, mirroredmaterial), "the mirrored position passes the self-check",
                    input);
        mirrorboard(mirrored, mirroredmaterial, mirroredhistory);
        fuzz::check(fuzz::sameboard(mirrored, board), "mirroring twice gives the position back", input);
    }

    board.ply = 0;
    gen_all_moves(board, material, movelist, NullMove);
    const cBoard start = board;
    const cMaterial startmaterial = material;
    const unsigned count = history.count;
    for (unsigned i = 0; i < movelist.movecount[0]; ++i) {
        tMove m = movelist.moves[0][i];
        const bool illegal = makemove(board, material, history, m);
        if (!illegal) fuzz::checkposition(board, material, input);
        takemove(board, material, history);
        fuzz::check(fuzz::sameboard(board, start) && fuzz::samematerial(material, startmaterial) &&
                        history.count == count && position_check(board, material),
                    "make and take-back restore the position", input);
    }
    return 0;
}
