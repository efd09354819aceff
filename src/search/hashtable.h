// The transposition table: one entry per index, addressed by the position key, depth-preferred replacement.
#pragma once
#include <cstdint>
#include <memory>

#include "board/types.h"

// Probe results; the first three are also the stored bound flags.
enum : unsigned { HashExact = 1, HashLower = 2, HashUpper = 4, HashMiss = 8 };

struct sHashEntry {
    U64 key;
    tMove move;
    int score;
    int depth;
    unsigned flag;
};
static_assert(sizeof(sHashEntry) == 24, "a table entry is 24 bytes");

class cHashtable {
  public:
    // Sizes the front ends and makenewtable keep to, in megabytes.
    static constexpr unsigned MinMegabytes = 16;
    static constexpr unsigned MaxMegabytes = 1024;

    std::unique_ptr<sHashEntry[]> table;
    // Before allocation the size in megabytes; after it the number of usable entries.
    unsigned elements = 0;
    unsigned writes = 0;
    unsigned probes = 0;
    unsigned hits = 0;
    // Size of the allocated table in megabytes; 0 when released.
    unsigned megabytes = 0;
    // Largest array in bytes that allocation may take; lets tests make an allocation fail.
    U64 alloclimit = UINT64_MAX;

    cHashtable();
    cHashtable(const cHashtable&) = delete;
    cHashtable& operator=(const cHashtable&) = delete;

    // Turns the size in megabytes held in elements into the table; ends the program when it cannot.
    void init_table_memory();
    void reset_tables();
    void delete_tables();
    // Replaces the table by one of the given size (kept to 16..1024 MB). When that size cannot be had,
    // keeps a working table (the largest halved size that can be had, or else the old table), says so
    // in one line and returns false. The new table is had before the old one is released.
    bool makenewtable(unsigned megabytes);

    // Mate scores are stored relative to the storing node (ply from the root), so that the probe's
    // ply adjustment gives them back for any node that reaches the position.
    void store_hashentry(int score, unsigned flag, unsigned move, int depth, const U64& key, unsigned ply);
    unsigned probe_hashentry(int& score, int depth, unsigned& move, const int& beta, bool& nullallowed,
                             const U64& key, unsigned ply);
    void says_stats();
    // Starts loading the key's entry into the cache ahead of its probe.
    void prefetch(const U64& key) const { __builtin_prefetch(&table[key % elements]); }

  private:
    // The array for the given size with its entry count, or empty when it cannot be had.
    std::unique_ptr<sHashEntry[]> allocate(U64 mb, U64& count) const;
    void install(std::unique_ptr<sHashEntry[]> array, U64 count, unsigned mb);
};
