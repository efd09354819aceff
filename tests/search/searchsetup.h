// A searcher on a position with a fixed-depth clock and no input polling, and what the search tests
// share from the test support: the catchers and the fake clock.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/fen.h"
#include "capture.h"
#include "fakeclock.h"
#include "reportcapture.h"
#include "search/searcher.h"

// The timer is started too, so that a test may run the tree search without compute: the search polls
// the clock from its first node.
inline void setfixeddepth(cSearcher& s, unsigned depth) {
    s.clock.searchtodepth(depth);
    s.clock.startsearchtimer(s.board.side, SearchNormal, false);
    s.noinput = true;
}

// A fresh searcher (it is large: kept on the heap) on the position, set for a fixed-depth search.
inline std::unique_ptr<cSearcher> searcherat(const std::string& fen, unsigned depth) {
    auto s = std::make_unique<cSearcher>();
    EXPECT_TRUE(setepdposition(fen, s->board, s->material, s->history)) << fen;
    setfixeddepth(*s, depth);
    return s;
}
