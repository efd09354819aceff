/*
 * Allocates, clears and frees the pawn table's entry array, and logs its counters. The constructor
 * and makenewtable put a size in megabytes into elements. init_table_memory then turns that size
 * into an entry count, allocates the array and clears it through reset_tables. Any failure ends
 * the process with status 1.
 */
#include "eval/pawntable.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>

#include "board/log.h"
#include "board/strutil.h"

namespace {
constexpr std::uint64_t BytesPerMegabyte = 1000000;
// The last two allocated entries are spare and never used.
constexpr std::uint64_t SpareEntries = 2;

[[noreturn]] void fail(const char* message) {
    sayandlog(message, flushed);
    std::exit(1);
}
} // namespace

cPawntable::cPawntable() {
    elements = DefaultMegabytes;
    init_table_memory();
}

void cPawntable::init_table_memory() {
    if (elements == 0) fail("\n no hash memory defined for pawn table, exiting");
    // With a 24-byte entry, 4 megabytes give 4000000 / 24 = 166666 entries, of which 166664 are
    // usable.
    const std::uint64_t count = std::uint64_t{elements} * BytesPerMegabyte / sizeof(sPawnEntry);
    // A count the address space or the 32-bit entry counter cannot hold is memory that cannot be had.
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(sPawnEntry) ||
        count - SpareEntries > std::numeric_limits<unsigned>::max())
        fail("\n error assigning table");
    table = new (std::nothrow) sPawnEntry[static_cast<std::size_t>(count)];
    if (table == nullptr) fail("\n error assigning table");
    elements = static_cast<unsigned>(count - SpareEntries);
    reset_tables();
}

void cPawntable::reset_tables() {
    writes = probes = hits = 0;
    for (unsigned i = 0; i < elements; ++i) {
        sPawnEntry& e = table[i];
        // Key 0 marks the entry empty; store_pawn counts a write only when it fills such an entry.
        e.pawnkey = 0;
        e.pawns[cW][OPE] = e.pawns[cW][END] = e.pawns[cB][OPE] = e.pawns[cB][END] = EmptyScore;
    }
}

void cPawntable::delete_tables() {
    delete[] table;
    table = nullptr;
}

void cPawntable::makenewtable(unsigned megabytes) {
    // The old array is freed first, so the two tables never hold memory at the same time.
    delete_tables();
    elements = megabytes;
    init_table_memory();
    reset_tables();
}

void cPawntable::says_stats() const {
    logwith([this](std::ostream& log) {
        log << "\n Pawn table: "
            << " write: " << writes << " probe: " << probes << " hit: " << hits << "\nhit success "
            << percent(double(hits), double(hits) + double(probes)) << "%"
            << "\n% elements written from total = " << percent(double(writes), double(elements)) << "%\n";
    });
}
