// The shared position bundle as the tests set it up: from FEN text, a refused text failing the test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/position.h"

struct Position : sPosition {
    Position() = default;
    explicit Position(const std::string& fen) { EXPECT_TRUE(set(fen)) << fen; }
};

// The position of the FEN text at ply 0 on the heap, or nullptr (with a test failure) when the text
// is refused.
inline std::unique_ptr<Position> makeposition(const std::string& fen) {
    auto p = std::make_unique<Position>();
    if (!p->set(fen)) {
        ADD_FAILURE() << "FEN rejected: " << fen;
        return nullptr;
    }
    p->board.ply = 0;
    return p;
}
