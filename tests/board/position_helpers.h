// What the board tests share: a position set from FEN, and from the test support the catchers of
// standard output and the field-wise comparison of the position records.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "capture.h"
#include "records.h"

struct Position {
    cBoard board;
    cMaterial material;
    cHistory history;

    Position() = default;
    explicit Position(const std::string& fen) { EXPECT_TRUE(set(fen)) << fen; }
    bool set(const std::string& fen) { return setepdposition(fen, board, material, history); }
    std::string fen() const { return fenfromboard(board, material); }
};
