/*
 * A transposition table with one entry per slot, chosen by key modulo the entry count. A store
 * replaces the slot unless the entry there is deeper, and mate scores are kept relative to the
 * node rather than the root. Sizes are decimal megabytes clamped to the class limits. A size that
 * cannot be had at start-up ends the program, while makenewtable falls back by halving. Each
 * install empties the table and zeroes the write, probe and hit counters.
 */
#include "search/hashtable.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>
#include <string>

#include "board/log.h"
#include "board/strutil.h"
#include "platform/buildvariant.h"

namespace {
constexpr U64 BytesPerMegabyte = 1000000;
// The depth -32768 lies below any search depth, so the first store to an emptied slot always takes
// it.
constexpr sHashEntry EmptyEntry = {0, NullMove, -32768, 0, 0};

unsigned clampmb(U64 mb) {
    return static_cast<unsigned>(std::clamp<U64>(mb, cHashtable::MinMegabytes, cHashtable::MaxMegabytes));
}

} // namespace

// elements carries the size in megabytes here; init_table_memory reads it that way before install
// replaces it with the entry count.
cHashtable::cHashtable() {
    elements = DefaultTableMegabytes;
    init_table_memory();
}

std::unique_ptr<sHashEntry[]> cHashtable::allocate(U64 mb, U64& count) const {
    count = mb * BytesPerMegabyte / sizeof(sHashEntry);
    // A count the address space or the 32-bit entry counter cannot hold is memory that cannot be had.
    if (count < 2 || count > std::numeric_limits<std::size_t>::max() / sizeof(sHashEntry) ||
        count - 2 > std::numeric_limits<unsigned>::max() || count * sizeof(sHashEntry) > alloclimit)
        return nullptr;
    // The nothrow form yields null on failure, which the callers treat like a refused count.
    return std::unique_ptr<sHashEntry[]>(new (std::nothrow) sHashEntry[static_cast<std::size_t>(count)]);
}

void cHashtable::install(std::unique_ptr<sHashEntry[]> array, U64 count, unsigned mb) {
    table = std::move(array);
    // The last two entries of the array are never addressed.
    elements = static_cast<unsigned>(count - 2);
    megabytes = mb;
    reset_tables();
}

void cHashtable::init_table_memory() {
    if (elements == 0) {
        sayandlog("\n no hash memory defined for main table, exiting", flushed);
        std::exit(1);
    }
    const unsigned mb = clampmb(elements);
    U64 count = 0;
    auto array = allocate(mb, count);
    if (!array) {
        sayandlog("\n error assigning table", flushed);
        std::exit(1);
    }
    install(std::move(array), count, mb);
}

// Only the addressed elements are filled, not the two spare entries.
void cHashtable::reset_tables() {
    writes = probes = hits = 0;
    if (table) std::fill_n(table.get(), elements, EmptyEntry);
}

void cHashtable::delete_tables() {
    table.reset();
    megabytes = 0;
}

// Tries the asked size, then halves down to MinMegabytes, stopping before any size no larger than
// the current table. For example, asked 1024 with 256 in place tries 1024 and then 512, then keeps
// 256. True only when the asked size was installed.
bool cHashtable::makenewtable(unsigned asked) {
    const unsigned wanted = clampmb(asked);
    U64 count = 0;
    bool replaced = false;
    for (unsigned mb = wanted; mb >= MinMegabytes && !replaced; mb /= 2) {
        // A smaller size than the table in place is no better than keeping it.
        if (mb < wanted && table && mb <= megabytes) break;
        auto array = allocate(mb, count);
        if (!array) continue;
        install(std::move(array), count, mb);
        if (mb == wanted) return true;
        replaced = true;
    }
    if (!table) {
        sayandlog("\n error assigning table", flushed);
        std::exit(1);
    }
    if (!replaced) reset_tables();
    // A line of its own: at start-up the protocol's first reply follows it.
    const std::string text = "\n hash table of " + std::to_string(wanted) + " MB could not be had, keeping " +
                             std::to_string(megabytes) + " MB\n";
    sayandlog(text, flushed);
    return false;
}

void cHashtable::store_hashentry(int score, unsigned flag, unsigned move, int depth, const U64& key,
                                 unsigned ply) {
    // Depth-preferred: a shallower store never overwrites a deeper entry, even one of another key.
    sHashEntry& entry = table[static_cast<std::size_t>(key % elements)];
    if (entry.depth > depth) return;
    ++writes;
    // A mate score found at root ply 7 is MateScore - 7. Stored at ply 3 it becomes MateScore - 4,
    // and a probe at ply 5 reads it back as MateScore - 9.
    if (score > MateBound)
        score += static_cast<int>(ply);
    else if (score < -MateBound)
        score -= static_cast<int>(ply);
    entry = {key, move, score, depth, flag};
}

unsigned cHashtable::probe_hashentry(int& score, int depth, unsigned& move, const int& beta,
                                     bool& nullallowed, const U64& key, unsigned ply) {
    ++probes;
    const sHashEntry& entry = table[static_cast<std::size_t>(key % elements)];
    if (entry.key != key) return HashMiss;
    ++hits;
    move = entry.move;
    // A stored upper bound below beta clears nullallowed, so alphabeta skips its null move here.
    if (entry.flag == HashUpper && entry.score < beta) nullallowed = false;
    if (entry.depth < depth) return HashMiss;
    score = entry.score;
    if (score > MateBound)
        score -= static_cast<int>(ply);
    else if (score < -MateBound)
        score += static_cast<int>(ply);
    return entry.flag;
}

// writes counts every store, including overwrites of a slot, so its share of elements can exceed
// 100%.
void cHashtable::says_stats() {
    logwith([this](std::ostream& log) {
        log << "\n Hash table: "
            << " write: " << writes << " probe: " << probes << " hit: " << hits << "\nhit success "
            << percent(double(hits), double(hits) + double(probes)) << "%"
            << "\n% elements written from total = " << percent(double(writes), double(elements)) << "%\n";
    });
}
