// The UCI options applied to an engine in this process, where the table and its size can be seen.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "capture.h"
#include "engine/engine.h"

namespace {
// What setucioptions writes for the line.
std::string apply(cEngine& engine, const std::string& line) {
    return captured([&] { engine.setucioptions(line); });
}

constexpr U64 Key = 0x123456789ABCDEFULL;

void storeone(cHashtable& table) { table.store_hashentry(100, HashExact, 0x1234, 5, Key, 0); }

bool holdsone(cHashtable& table) {
    int score = 0;
    unsigned move = NullMove;
    bool nullallowed = true;
    return table.probe_hashentry(score, 1, move, 0, nullallowed, Key, 0) == HashExact;
}
} // namespace

TEST(UciOptions, HashSizesAreKeptToTheRangeAndEveryHashLineEmptiesTheTable) {
    const struct {
        const char* line;
        unsigned megabytes;
    } cases[] = {
        {"setoption name Hash value 64", 64},     {"setoption name Hash value 8", 16},
        {"setoption name Hash value 64", 64}, // the same size again: a new, empty table
        {"setoption name Hash value 4096", 1024}, {"setoption name Hash value -1", 1024},
        {"setoption name Hash value ", 16},       {"setoption name Hash value lots", 16},
        {"setoption name Hash value 17", 17},
    };
    auto engine = std::make_unique<cEngine>();
    cHashtable& table = engine->searcher.hashtable;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        storeone(table);
        ASSERT_TRUE(holdsone(table));
        EXPECT_EQ(apply(*engine, c.line), "");
        EXPECT_EQ(table.megabytes, c.megabytes);
        EXPECT_FALSE(holdsone(table));
    }
    // Lines for other options leave the table alone.
    storeone(table);
    EXPECT_EQ(apply(*engine, "setoption name Hash"), "");
    EXPECT_EQ(apply(*engine, "setoption name Clear Hash"), "");
    EXPECT_TRUE(holdsone(table));
    EXPECT_EQ(table.megabytes, 17u);
}

TEST(UciOptions, AHashSizeThatCannotBeHadKeepsAWorkingTableAndSaysSoInOneInfoLine) {
    const struct {
        U64 limitmb;
        const char* line;
        const char* said;
        unsigned megabytes;
    } cases[] = {
        {20, "setoption name Hash value 64",
         "info string hash table of 64 MB could not be had, keeping 16 MB\n", 16},
        {40, "setoption name Hash value 128",
         "info string hash table of 128 MB could not be had, keeping 32 MB\n", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto engine = std::make_unique<cEngine>();
        cHashtable& table = engine->searcher.hashtable;
        table.makenewtable(16); // the size the engine starts with on Linux (64 MB on Windows)
        table.alloclimit = c.limitmb * 1000000;
        storeone(table);
        EXPECT_EQ(apply(*engine, c.line), c.said);
        EXPECT_EQ(table.megabytes, c.megabytes);
        EXPECT_FALSE(holdsone(table));
        // The table still works.
        storeone(table);
        EXPECT_TRUE(holdsone(table));
    }
}
