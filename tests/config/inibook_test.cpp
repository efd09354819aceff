// The opening book turned on by the initialisation file: loaded at once, and answering the search.
#include <gtest/gtest.h>

#include <set>

#include "board/legal.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "inisetup.h"

namespace {
// The legal move of the position with this coordinate text.
tMove legalmove(cSearcher& s, const std::string& text) {
    // Sets ply to 0 before generating so the list is built in the root slot, which visitlegalmoves
    // then walks.
    s.board.ply = 0;
    gen_all_moves(s.board, s.material, s.movelist, NullMove);
    tMove found = NullMove;
    // The visitor returns true to go on and false at the first move whose printed text matches,
    // after keeping it in found.
    visitlegalmoves(s.board, s.material, s.history, s.movelist, [&](tMove m) {
        if (printmove(m) != text) return true;
        found = m;
        return false;
    });
    // A text with no legal match records a failure but still returns NullMove, so the caller
    // carries on and fails later on its own checks.
    if (found == NullMove) ADD_FAILURE() << text << " is not legal here";
    return found;
}

std::string bookbytes(const std::vector<S_bookentry>& records) {
    // The buffer is zero-filled to records.size() × BookRecordSize, and each record is encoded in
    // place at its own offset.
    std::string bytes(records.size() * BookRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        encodebookentry(records[i], reinterpret_cast<unsigned char*>(&bytes[i * BookRecordSize]));
    return bytes;
}

class IniBook : public IniTest {
  protected:
    void SetUp() override {
        // Each test starts from the start position at fixed depth 3, so a search that does run
        // stays short.
        ASSERT_TRUE(setepdposition(startfen, s->board, s->material, s->history));
        setfixeddepth(*s, 3);
    }
    std::string search() {
        StdoutCapture out;
        s->compute();
        return out.text();
    }
};

TEST_F(IniBook, BookOnLoadsTheNamedBookAndTheSearchAnswersFromIt) {
    const U64 start = s->board.key;
    std::vector<S_bookentry> records;
    for (auto [move, count] : {std::pair{"e2e4", 5}, {"d2d4", 4}, {"g1f3", 2}})
        records.push_back({start, legalmove(*s, move), count, {}});
    // Key start ^ 1 differs from the start key in its lowest bit, so this record is in the file
    // but never matches; with it there are four records, which gives the 96 bytes reported.
    records.push_back({start ^ 1, legalmove(*s, "a2a3"), 9, {}}); // another position
    const std::string book = scratch.write("small.bin", bookbytes(records));

    EXPECT_EQ(process({"book on", "bookname " + book}),
              "book file size 96\nnum book entries 4\nread in 4 entries into internal store\n");
    ASSERT_TRUE(s->bookread.usebook);
    // The book may pick a different one of the three moves each time, so five searches check that
    // every pick is one of them and that no nodes are searched.
    for (int i = 0; i < 5; ++i) {
        search();
        EXPECT_EQ(s->nodes, 0u) << "no search after a book move";
        EXPECT_TRUE(std::set<std::string>({"e2e4", "d2d4", "g1f3"}).count(printmove(s->bestmove)))
            << printmove(s->bestmove);
    }

    // A position the book does not hold is searched.
    s->bookread.entries.resize(1);
    // Only the non-matching record is left, so the start position has no entry and the engine must
    // search.
    s->bookread.entries[0].key = start ^ 1;
    search();
    EXPECT_GT(s->nodes, 0u);
    EXPECT_TRUE(s->checkmoveislegal(s->bestmove));
}

TEST_F(IniBook, MissingBookSwitchesTheBookOffAndTheEngineSearches) {
    // The name comes before the switch here, so the load attempt that reports the missing file
    // uses that name.
    EXPECT_EQ(process({"bookname nothere.bin", "book on"}), "book file [nothere.bin] was not found\n");
    EXPECT_FALSE(s->bookread.usebook);
    search();
    EXPECT_GT(s->nodes, 0u);
    EXPECT_TRUE(s->checkmoveislegal(s->bestmove));
}
} // namespace
