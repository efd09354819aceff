// xboard: the engine's turn (search, answer, play), pondering on the expected reply, and result claims.
#include <iostream>

#include "board/attack.h"
#include "board/log.h"
#include "board/notation.h"
#include "engine/engine.h"
#include "platform/clock.h"

namespace {
void claim(const char* text) {
    std::cout << "\n" << text << "\n";
    logonly(text, " \n");
}

// Dead positions only: no pawns, rooks or queens, and at most one minor piece in all, or bishops
// alone, all on squares of one colour. A GUI forfeits an engine for a false claim.
bool deadmaterial(const cMaterial& m) {
    if (m.pcenum[pwP] || m.pcenum[pbP] || m.pcenum[pwR] || m.pcenum[pbR] || m.pcenum[pwQ] || m.pcenum[pbQ])
        return false;
    const unsigned knights = m.pcenum[pwN] + m.pcenum[pbN];
    const unsigned bishops = m.pcenum[pwB] + m.pcenum[pbB];
    if (knights + bishops <= 1) return true;
    if (knights) return false;
    bool colour[2] = {false, false};
    for (unsigned p : {pwB, pbB})
        for (unsigned i = 1; i <= m.pcenum[p]; ++i) {
            const unsigned sq = m.pcelist[p][i];
            colour[(files[sq] + ranks[sq]) & 1] = true;
        }
    return !(colour[0] && colour[1]);
}
} // namespace

bool cEngine::checkresult() {
    cBoard& board = searcher.board;
    cMaterial& material = searcher.material;
    cHistory& history = searcher.history;
    if (deadmaterial(material)) claim("1/2-1/2 {insufficient material(claimed by Kestrum)}");
    if (board.fifty > 100) claim("1/2-1/2 {fifty move rule (claimed by Kestrum)}");
    if (history.countrepetition(board.key) > 1) claim("1/2-1/2 {3-fold repetition (claimed by Kestrum)}");
    // Every move is tried, as the generation order of later searches depends on which were made.
    if (legalmovecount() > 0) return false;
    if (incheck(board, material, board.side)) {
        claim(board.side == cB ? "1-0 {white mates (claimed by Kestrum)}"
                               : "0-1 {black mates (claimed by Kestrum)}");
    } else {
        claim("1/2-1/2 {stalemate (claimed by Kestrum)}");
    }
    return true;
}

void cEngine::setupxboardclock() {
    cClock& clock = searcher.clock;
    const cHistory& history = searcher.history;
    if (enginecolour == cW || enginecolour == cB) {
        const unsigned own = static_cast<unsigned>(enginecolour), other = own ^ 1;
        if (owntime >= 0) clock.setmovetime(owntime, own);
        if (opptime >= 0) clock.setmovetime(opptime, other);
        // Moves to the next control follow from the moves this side has made in the game.
        if (clock.movespercontrol > 0) {
            const unsigned startside = history.count % 2 == 0 ? sidetomove() : sidetomove() ^ 1;
            const unsigned made = (history.count + (startside == own ? 1 : 0)) / 2;
            clock.setmovestogo(clock.movespercontrol - made % clock.movespercontrol, own);
        }
    }
    if (sdcap >= 0) clock.setdepthlimit(static_cast<unsigned>(sdcap), !gameclock);
}

void cEngine::xboard_think() {
    cSearcher& s = searcher;
    cClock& clock = s.clock;
    if (!s.history.hasroom(2)) return;
    setupxboardclock();
    const tMove last = s.history.lastmovemade();
    logonly("Kestrum entering think \nmovestogo ", clock.movestogo[cW], "(w) ", clock.movestogo[cB], "(b)",
            "\ndepth ", clock.depth, "\nwtime ", clock.movetime[cW], "\nbtime ", clock.movetime[cB],
            "\nmovetime ", clock.timepermove, "\n");
    logwith([&](std::ostream& log) {
        if (s.history.count > 1) log << "last move made " << printmove(last) << "\n";
        if (onboard(FROM(pondermove)) && onboard(TO(pondermove))) {
            log << "was pondering " << printmove(pondermove) << "\n";
            if (last == pondermove) log << " ponderhit \n";
        }
    });
    s.ponderhit = last == pondermove;
    pondermove = NullMove;

    if (s.searchmode & SearchPerftFile) {
        // The suite runs on its own positions; the game position comes back and nothing is played.
        computeaside();
        s.searchmode = SearchNormal;
        // The suite set the clock's depth from its prompt; later searches must not keep it.
        s.clock.setdepth(MaxPly);
        std::cout << std::flush;
        return;
    }

    s.compute();
    std::cout << std::flush;
    const unsigned side = sidetomove();
    tMove move = s.bestmove;
    pondermove = s.pondermove;
    if (!analyzemode && move == NullMove) {
        move = firstlegalmove();
        pondermove = NullMove;
    }
    logwith([&](std::ostream& log) {
        log << "out of compute, bestmove " << printmove(move) << " ponder " << printmove(pondermove) << "\n";
    });
    if (!analyzemode && move != NullMove) {
        std::cout << "\nmove " << printmove(move) << "\n";
        // With no expected reply (a book move, say) the line names no move.
        std::cout << "pondermove " << (pondermove == NullMove ? std::string() : printmove(pondermove))
                  << "\n";
        if (clock.movespercontrol != 0) {
            unsigned left = clock.movestogo[side] > 0 ? clock.movestogo[side] - 1 : 0;
            clock.setmovestogo(left, side);
            logonly("reduced movestogo to ", left, "\n");
            if (left == 0) clock.setmovestogo(clock.movespercontrol, side);
        }
        playmove(move);
        checkresult();
    }
    std::cout << std::flush;
    logonly(flushed);
}

void cEngine::xboard_ponder() {
    cSearcher& s = searcher;
    s.searchmode = SearchPonder;
    s.ponderhit = false;
    logonly("Kestrum entering ponder\n");
    const tMove expected = s.pondermove;
    if (s.history.hasroom(3) && expected != NullMove && islegalhere(expected)) {
        playmove(expected);
        s.compute();
        takeback(1);
    } else {
        s.compute();
    }
    s.searchmode = SearchNormal;
    s.clock.pondered = static_cast<unsigned>(clock_ms() - s.clock.starttime);
    std::cout << "pondered for " << s.clock.pondered << "\n";
    logonly("called out of ponder, pondered for ", s.clock.pondered, "\n", flushed);
}
