/*
 * Searches the recorded undo entries for position keys and prints the recorded line.
 */
#include "board/history.h"

#include <iostream>

#include "board/moveprint.h"

void cHistory::clearhistory() {
    // Only entries and count are reset; checkstates and psqsums keep their old values.
    for (auto& e : entries) e = sUndo{};
    count = 0;
}

bool cHistory::findrepetition(const U64& key) const {
    // Every recorded entry is searched from the oldest, and the first match ends the scan.
    for (unsigned i = 0; i < count; ++i)
        if (entries[i].key == key) return true;
    return false;
}

unsigned cHistory::countrepetition(const U64& key) const {
    unsigned n = 0;
    for (unsigned i = 0; i < count; ++i)
        if (entries[i].key == key) ++n;
    return n;
}

void cHistory::printonehistory(unsigned i) const { std::cout << "\n->" << entries[i].move << "\n"; }

void cHistory::printallhistory() const {
    std::cout << "\n game line : ";
    for (unsigned i = 0; i < count; ++i) std::cout << printmove(entries[i].move) << " ";
    std::cout << "\n";
}
