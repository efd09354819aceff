// Pawn hash table: the pawn-structure score cached by pawn key, so a structure is scored once.
#pragma once
#include "board/types.h"

// One cached structure; an empty entry has key 0 and -32768 in all four scores.
struct sPawnEntry {
    U64 pawnkey;
    int pawns[2][2]; // [colour][OPE/END]
};

class cPawntable {
  public:
    static constexpr unsigned DefaultMegabytes = 4;
    static constexpr int EmptyScore = -32768;

    sPawnEntry* table = nullptr;
    unsigned elements = 0; // megabytes until allocated, then the number of usable entries
    unsigned writes = 0;   // stores into an empty entry
    unsigned probes = 0;
    unsigned hits = 0;

    cPawntable();
    ~cPawntable() { delete_tables(); }
    cPawntable(const cPawntable&) = delete;
    cPawntable& operator=(const cPawntable&) = delete;

    // Allocates `elements` megabytes of entries; ends the program with status 1 when it cannot.
    void init_table_memory();
    void reset_tables();
    void delete_tables();
    void makenewtable(unsigned megabytes);

    void store_pawn(const int (&white)[2], const int (&black)[2], const U64& key) {
        sPawnEntry& e = table[key % elements];
        if (e.pawnkey == 0) ++writes;
        e.pawnkey = key;
        e.pawns[cW][OPE] = white[OPE];
        e.pawns[cW][END] = white[END];
        e.pawns[cB][OPE] = black[OPE];
        e.pawns[cB][END] = black[END];
    }
    bool probe_pawn(int (&white)[2], int (&black)[2], const U64& key) {
        ++probes;
        const sPawnEntry& e = table[key % elements];
        if (e.pawnkey != key) return false;
        ++hits;
        white[OPE] = e.pawns[cW][OPE];
        white[END] = e.pawns[cW][END];
        black[OPE] = e.pawns[cB][OPE];
        black[END] = e.pawns[cB][END];
        return true;
    }

    // Starts loading the key's entry into the cache ahead of its probe.
    void prefetch(const U64& key) const { __builtin_prefetch(&table[key % elements]); }

    // Counters and fill rate to the log, when logging is on.
    void says_stats() const;
};
