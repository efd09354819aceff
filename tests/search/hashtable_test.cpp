/*
 * Tests cHashtable, which keeps one entry per index, found as the key modulo the number of
 * elements, with megabytes times 1000000 / 24 - 2 elements. A store replaces the entry at its
 * index when its depth is at least the stored one, whatever key the entry holds; a probe compares
 * the full key, counts probes and hits, and gives a score and bound by depth, a move and a
 * null-move hint. Mate scores are moved by the distance between storing and probing ply. Resizing
 * keeps 16 to 1024 MB, falls back by halving under alloclimit, and exits the program when no table
 * can be had. All fixture tests share one static table that SetUp resizes only when needed and
 * then empties.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "capture.h"
#include "emulator.h"
#include "search/hashtable.h"

namespace {
constexpr unsigned Usable16 = 666664; // 16,000,000 / 24 - 2
constexpr tMove SomeMove = 0x1A14;    // e2e4
constexpr tMove OtherMove = 0x1993;   // d2d4
constexpr U64 Key = 0x9D39247E33776D41ull;

// One probe's outcome: the returned flag and the three out-arguments.
struct Probe {
    unsigned result;
    int score;
    tMove move;
    bool nullallowed;
};

// Probes with sentinels in the out-arguments so that untouched ones show.
Probe probe(cHashtable& ht, U64 key, int depth, int beta = 0, unsigned ply = 0) {
    // Sentinels 12345, 777 and true stay in place wherever the probe leaves an out-argument
    // untouched.
    Probe p{0, 12345, 777, true};
    p.result = ht.probe_hashentry(p.score, depth, p.move, beta, p.nullallowed, key, ply);
    return p;
}

class HashTable : public ::testing::Test {
  protected:
    // A single static table is shared so that allocation is not repeated per test; a test that
    // resizes leaves its size for the next, which SetUp undoes only when the size is not 16.
    static cHashtable& ht() {
        static cHashtable table;
        return table;
    }
    void SetUp() override {
        if (ht().megabytes != 16) ht().makenewtable(16);
        // No allocation limit for ordinary tests; the fallback and death tests lower it
        // themselves.
        ht().alloclimit = UINT64_MAX;
        ht().reset_tables();
    }
};
} // namespace

TEST_F(HashTable, SixteenMegabytesHoldSixHundredThousandEntriesAddressedByKeyModulo) {
    EXPECT_EQ(ht().elements, Usable16);
    EXPECT_EQ(ht().megabytes, 16u);

    // Keys one table length apart share an entry: the later store replaces the earlier one.
    ht().store_hashentry(10, HashExact, SomeMove, 4, Key, 0);
    // Adding Usable16 to the key leaves the remainder unchanged, so the twin maps to the same
    // entry and its store overwrites Key's.
    const U64 twin = Key + Usable16;
    ht().store_hashentry(20, HashExact, OtherMove, 4, twin, 0);
    // The entry now holds the twin's full key, so Key itself misses although its index is filled.
    EXPECT_EQ(probe(ht(), Key, 0).result, HashMiss);
    EXPECT_EQ(probe(ht(), twin, 0).score, 20);
    // A neighbouring key is a different entry.
    ht().store_hashentry(30, HashExact, SomeMove, 4, twin + 1, 0);
    EXPECT_EQ(probe(ht(), twin, 0).score, 20);
    EXPECT_EQ(Key % Usable16, twin % Usable16);
}

TEST_F(HashTable, ResetEmptiesEveryEntryAndCounter) {
    ht().store_hashentry(10, HashExact, SomeMove, 4, Key, 0);
    ht().reset_tables();
    EXPECT_EQ(ht().writes, 0u);
    const Probe p = probe(ht(), Key, 0);
    EXPECT_EQ(p.result, HashMiss);
    EXPECT_EQ(p.move, 777u);
    // The miss still counts as a probe; a reset entry holds key 0, NullMove, score -32768, depth 0
    // and flag 0.
    EXPECT_EQ(ht().probes, 1u);
    EXPECT_EQ(ht().hits, 0u);
    const sHashEntry& e = ht().table[Key % Usable16];
    EXPECT_EQ(e.key, 0u);
    EXPECT_EQ(e.move, NullMove);
    EXPECT_EQ(e.score, -32768);
    EXPECT_EQ(e.depth, 0);
    EXPECT_EQ(e.flag, 0u);
}

// The new store wins when its depth is at least the stored depth, even for another key at the same
// index: 5 then 3 keeps the old entry, 5 then 5 replaces it, 0 then 0 replaces it. writes counts
// only stores that were made.
TEST_F(HashTable, DeeperEntriesStayWhateverPositionTheyHold) {
    struct Case {
        int olddepth, newdepth;
        bool samekey, replaced;
    } cases[] = {
        {5, 3, true, false},  {5, 5, true, true},  {5, 7, true, true},
        {5, 4, false, false}, {5, 5, false, true}, {0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.olddepth << " then " << c.newdepth << (c.samekey ? " same" : " other"));
        ht().reset_tables();
        ht().store_hashentry(100, HashLower, SomeMove, c.olddepth, Key, 0);
        // Three table lengths on, so a different key with the same index.
        const U64 second = c.samekey ? Key : Key + 3 * U64{Usable16};
        ht().store_hashentry(-50, HashExact, OtherMove, c.newdepth, second, 0);
        EXPECT_EQ(ht().writes, c.replaced ? 2u : 1u);
        const sHashEntry& e = ht().table[Key % Usable16];
        EXPECT_EQ(e.key, c.replaced ? second : Key);
        EXPECT_EQ(e.score, c.replaced ? -50 : 100);
        EXPECT_EQ(e.move, c.replaced ? OtherMove : SomeMove);
        EXPECT_EQ(e.depth, c.replaced ? c.newdepth : c.olddepth);
        EXPECT_EQ(e.flag, c.replaced ? HashExact : HashLower);
    }
}

// A stored depth at least the asked depth returns the flag and score; a shallower one returns
// HashMiss yet still gives the move and counts as a hit. An upper bound below beta clears
// nullallowed even when too shallow; at beta it does not.
TEST_F(HashTable, ProbeGivesMoveScoreAndBoundByDepth) {
    struct Case {
        const char* name;
        unsigned flag;
        int score, storeddepth, askeddepth, beta;
        Probe expected;
        unsigned hits;
    } cases[] = {
        {"exact", HashExact, 40, 4, 4, 100, {HashExact, 40, SomeMove, true}, 1},
        {"exact from deeper", HashExact, -40, 6, 2, 100, {HashExact, -40, SomeMove, true}, 1},
        {"lower bound", HashLower, 300, 4, 3, 100, {HashLower, 300, SomeMove, true}, 1},
        {"upper bound below beta", HashUpper, 50, 4, 4, 100, {HashUpper, 50, SomeMove, false}, 1},
        {"upper bound at beta", HashUpper, 100, 4, 4, 100, {HashUpper, 100, SomeMove, true}, 1},
        {"too shallow", HashExact, 40, 3, 5, 100, {HashMiss, 12345, SomeMove, true}, 1},
        {"too shallow upper below beta", HashUpper, 50, 3, 5, 100, {HashMiss, 12345, SomeMove, false}, 1},
        {"lower bound below beta", HashLower, 50, 3, 2, 100, {HashLower, 50, SomeMove, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ht().reset_tables();
        ht().store_hashentry(c.score, c.flag, SomeMove, c.storeddepth, Key, 0);
        const Probe p = probe(ht(), Key, c.askeddepth, c.beta);
        EXPECT_EQ(p.result, c.expected.result);
        EXPECT_EQ(p.score, c.expected.score);
        EXPECT_EQ(p.move, c.expected.move);
        EXPECT_EQ(p.nullallowed, c.expected.nullallowed);
        EXPECT_EQ(ht().probes, 1u);
        EXPECT_EQ(ht().hits, c.hits);
    }
    // Another key at the same index gives nothing at all.
    ht().reset_tables();
    // A different key at the same index gives no move, no score, no null-move hint and no hit,
    // though the stored depth of 9 would be deep enough.
    ht().store_hashentry(50, HashUpper, SomeMove, 9, Key, 0);
    const Probe p = probe(ht(), Key + Usable16, 1, 100);
    EXPECT_EQ(p.result, HashMiss);
    EXPECT_EQ(p.move, 777u);
    EXPECT_EQ(p.score, 12345);
    EXPECT_TRUE(p.nullallowed);
    EXPECT_EQ(ht().hits, 0u);
}

// A winning mate score reads as the stored score less the probing ply minus the storing ply, and a
// losing one as its mirror: MateScore - 7 stored at ply 3 reads MateScore - 9 at ply 5 and
// MateScore - 5 at ply 1; MateBound + 1 moved from ply 20 to ply 9 gains 11. Scores up to
// MateBound are read unchanged.
TEST_F(HashTable, MateScoresReadFromTheProbingNode) {
    // Stored at the root: moved toward zero by the probing ply; MateBound itself is no mate.
    struct Plain {
        int stored;
        unsigned ply;
        int read;
    } plain[] = {
        {32700, 5, 32695},   {-32700, 5, -32695}, {32568, 5, 32568},
        {-32568, 5, -32568}, {32569, 0, 32569},   {1000, 7, 1000},
    };
    for (const Plain& c : plain) {
        SCOPED_TRACE(c.stored);
        ht().reset_tables();
        ht().store_hashentry(c.stored, HashExact, SomeMove, 1, Key, 0);
        EXPECT_EQ(probe(ht(), Key, 1, 0, c.ply).score, c.read);
    }

    // Stored at one ply and probed at another: the distance to the mate from the node is kept.
    struct Moved {
        int score;
        unsigned storeply, probeply;
        int read;
    } moved[] = {
        {MateScore - 7, 3, 3, MateScore - 7},   {MateScore - 7, 3, 5, MateScore - 9},
        {MateScore - 7, 3, 1, MateScore - 5},   {7 - MateScore, 3, 5, 9 - MateScore},
        {4 - MateScore, 4, 0, -MateScore},      {MateScore - 47, 47, 47, MateScore - 47},
        {MateScore - 1, 1, 1, MateScore - 1},   {-MateBound - 1, 2, 2, -MateBound - 1},
        {MateBound + 1, 20, 9, MateBound + 12}, {MateBound, 20, 9, MateBound},
    };
    for (const Moved& c : moved) {
        SCOPED_TRACE(::testing::Message() << c.score << " ply " << c.storeply << " -> " << c.probeply);
        ht().reset_tables();
        ht().store_hashentry(c.score, HashLower, SomeMove, 2, Key, c.storeply);
        EXPECT_EQ(probe(ht(), Key, 2, 0, c.probeply).score, c.read);
    }
}

// One write and two probes, one of them a hit; the statistics text goes only to the log, and
// standard output stays empty.
TEST_F(HashTable, StatisticsGoToTheLogOnly) {
    ht().store_hashentry(10, HashExact, SomeMove, 4, Key, 0);
    probe(ht(), Key, 0);
    probe(ht(), Key + 1, 0);
    LogCapture log;
    EXPECT_EQ(captured([] { ht().says_stats(); }), "");
    EXPECT_EQ(log.take(), "\n Hash table:  write: 1 probe: 2 hit: 1\nhit success 33.3333%"
                          "\n% elements written from total = 0.000150001%\n");
}

// Requests below 16 MB, 0 included, become 16; 64 MB gives 64000000 / 24 - 2 = 2666664 elements. A
// successful resize prints nothing and leaves an empty table with no writes.
TEST_F(HashTable, NewSizesAreKeptToSixteenToOneThousandMegabytes) {
    struct Case {
        unsigned asked, megabytes, elements;
    } cases[] = {
        {64, 64, 2666664}, {0, 16, Usable16}, {8, 16, Usable16}, {17, 17, 708331}, {16, 16, Usable16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ht().store_hashentry(10, HashExact, SomeMove, 4, Key, 0);
        StdoutCapture out;
        EXPECT_TRUE(ht().makenewtable(c.asked));
        EXPECT_EQ(out.take(), "");
        EXPECT_EQ(ht().megabytes, c.megabytes);
        EXPECT_EQ(ht().elements, c.elements);
        EXPECT_EQ(ht().writes, 0u);
        EXPECT_EQ(probe(ht(), Key, 0).result, HashMiss);
    }
}

// With allocation capped at alloclimit bytes, makenewtable returns false, prints which size failed
// and which is kept, and halves the request until a size fits; 5000 MB is first cut to 1024, then
// halved to 64 under a limit of 100000000 bytes. When halving reaches the current size, or a
// smaller request fails, the old table is kept.
TEST_F(HashTable, SizeThatCannotBeHadKeepsAWorkingTable) {
    struct Case {
        unsigned before;
        U64 limit;
        unsigned asked, kept;
        const char* message;
    } cases[] = {
        // Above 1024 MB the request is clamped first; then halved until a size fits.
        {16, 100000000, 5000, 64, "\n hash table of 1024 MB could not be had, keeping 64 MB\n"},
        {16, 40000000, 256, 32, "\n hash table of 256 MB could not be had, keeping 32 MB\n"},
        // Halving reaches the size in place: the old table stays.
        {16, 1000000, 64, 16, "\n hash table of 64 MB could not be had, keeping 16 MB\n"},
        {64, 100000000, 256, 64, "\n hash table of 256 MB could not be had, keeping 64 MB\n"},
        // Shrinking that fails keeps the larger old table.
        {32, 1000000, 16, 32, "\n hash table of 16 MB could not be had, keeping 32 MB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.asked);
        ht().alloclimit = UINT64_MAX;
        ASSERT_TRUE(ht().makenewtable(c.before));
        ht().store_hashentry(10, HashExact, SomeMove, 4, Key, 0);
        ht().alloclimit = c.limit;
        StdoutCapture out;
        EXPECT_FALSE(ht().makenewtable(c.asked));
        EXPECT_EQ(out.take(), c.message);
        EXPECT_EQ(ht().megabytes, c.kept);
        // Whatever size is kept, the element count follows the same rule as a fresh table, and the
        // table is emptied as a new one would be.
        EXPECT_EQ(ht().elements, c.kept * 1000000u / 24 - 2);
        // Emptied as a new table would be, and usable at its last index.
        EXPECT_EQ(probe(ht(), Key, 0).result, HashMiss);
        // The key elements - 1 maps to the last index, proving the kept table's full length is
        // really usable.
        const U64 last = ht().elements - 1;
        ht().store_hashentry(7, HashLower, OtherMove, 2, last, 0);
        EXPECT_EQ(probe(ht(), last, 2).result, HashLower);
    }
}

// Three ways to end up with no table exit with code 1 and a message: an allocation limit too small
// for the elements, a count of zero elements, and a resize after the table was released.
TEST(HashTableDeath, NoTableAtAllEndsTheProgramWithItsMessage) {
    set_death_test_style();
    // Each child sends standard output to standard error so that the message can be matched.
    EXPECT_EXIT(
        {
            stdouttostderr();
            cHashtable ht;
            ht.alloclimit = 1000;
            ht.elements = 16;
            ht.init_table_memory();
        },
        ::testing::ExitedWithCode(1), "\n error assigning table");
    EXPECT_EXIT(
        {
            stdouttostderr();
            cHashtable ht;
            ht.elements = 0;
            ht.init_table_memory();
        },
        ::testing::ExitedWithCode(1), "\n no hash memory defined for main table, exiting");
    // A resize after the table was released has nothing to keep.
    EXPECT_EXIT(
        {
            stdouttostderr();
            cHashtable ht;
            ht.delete_tables();
            ht.alloclimit = 1000;
            ht.makenewtable(64);
        },
        ::testing::ExitedWithCode(1), "\n error assigning table");
}
