/*
 * Sets the start position from FEN; it must print back as the same FEN and pass the position
 * check.
 */
#include <gtest/gtest.h>

#include "board/fen.h"

TEST(Startup, StartPositionRoundTrips) {
    cBoard b;
    cMaterial m;
    cHistory h;
    ASSERT_TRUE(setepdposition(startfen, b, m, h));
    EXPECT_EQ(fenfromboard(b, m), startfen);
    EXPECT_TRUE(position_check(b, m));
}
