// A searcher on a position with a fixed-depth clock and no input polling, and a catcher of standard output.
#pragma once
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "board/fen.h"
#include "search/searcher.h"

// Clock readings for tests that print times: always the value of fakenow_ms.
inline std::int64_t fakenow_ms = 0;
inline std::int64_t fakenow() { return fakenow_ms; }

inline void setfixeddepth(cSearcher& s, unsigned depth) {
    s.clock.searchtodepth(depth);
    s.noinput = true;
}

// A fresh searcher (it is large: kept on the heap) on the position, set for a fixed-depth search.
inline std::unique_ptr<cSearcher> searcherat(const std::string& fen, unsigned depth) {
    auto s = std::make_unique<cSearcher>();
    EXPECT_TRUE(setepdposition(fen, s->board, s->material, s->history)) << fen;
    setfixeddepth(*s, depth);
    return s;
}

// Collects what std::cout receives during its life.
class CoutCapture {
  public:
    CoutCapture() : saved(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(saved); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string text() const { return buffer.str(); }

  private:
    std::ostringstream buffer;
    std::streambuf* saved;
};
