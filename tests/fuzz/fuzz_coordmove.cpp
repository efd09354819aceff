// Coordinate move input (usermove, UCI moves): the first line is a FEN (the start position when it is
// refused), every later word a move such as e2e4 or e7e8q. An accepted word plays one legal move with
// the squares and promotion it names; a refused word leaves the position as it was. Every legal move
// of the position reached is accepted as the engine writes it.
#include <memory>
#include <sstream>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "engine/engine.h"
#include "fuzzcommon.h"

namespace {
std::unique_ptr<cEngine> engine;
cMovelist movelist;

char promotionletter(tMove move) {
    const std::string text = printmove(move);
    return text.size() > 4 ? text[4] : '\0';
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startup();
    engine = std::make_unique<cEngine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::text(data, size);
    const std::size_t eol = input.find('\n');
    cSearcher& s = engine->searcher;
    if (!setepdposition(input.substr(0, eol), s.board, s.material, s.history))
        setepdposition(startfen, s.board, s.material, s.history);

    std::istringstream words(eol == std::string::npos ? std::string() : input.substr(eol + 1));
    for (std::string word; words >> word;) {
        s.board.ply = 0;
        const cBoard before = s.board;
        const cMaterial beforematerial = s.material;
        const unsigned count = s.history.count;
        if (!engine->parse_move(word)) {
            s.board.ply = 0;
            fuzz::check(fuzz::sameboard(s.board, before) && fuzz::samematerial(s.material, beforematerial) &&
                            s.history.count == count,
                        "a refused move leaves the position",
                        word + "\n" + fenfromboard(before, beforematerial));
            continue;
        }
        fuzz::check(s.history.count == count + 1, "an accepted move adds one history record", word);
        const tMove move = s.history.entries[count].move;
        const std::string played = printmove(move);
        fuzz::check(word.compare(0, 4, played, 0, 4) == 0, "the accepted move has the squares given",
                    word + " -> " + played);
        const char asked = word.size() > 4 ? word[4] : '\0';
        const char got = promotionletter(move);
        fuzz::check(asked == got || (asked == '\0' && got == 'q'),
                    "the accepted move has the promotion given", word + " -> " + played);
        fuzz::check(!incheck(s.board, s.material, before.side), "the accepted move is legal",
                    word + "\n" + fenfromboard(before, beforematerial));
        fuzz::checkposition(s.board, s.material, word);
        if (!s.history.hasroom(2)) break;
    }

    // Every legal move of the position reached is accepted in the form the engine writes it.
    if (!s.history.hasroom(2)) return 0;
    std::vector<tMove> legal;
    s.board.ply = 0;
    gen_all_moves(s.board, s.material, movelist, NullMove);
    for (unsigned i = 0; i < movelist.movecount[0]; ++i)
        if (fuzz::islegalmove(s.board, s.material, s.history, movelist, movelist.moves[0][i]))
            legal.push_back(movelist.moves[0][i]);
    const std::string fen = fenfromboard(s.board, s.material);
    for (const tMove m : legal) {
        const unsigned count = s.history.count;
        fuzz::check(engine->parse_move(printmove(m)) && s.history.count == count + 1 &&
                        s.history.entries[count].move == m,
                    "a legal move is accepted in coordinate form", printmove(m) + "\n" + fen);
        takemove(s.board, s.material, s.history);
    }
    return 0;
}
