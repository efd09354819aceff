// Perft entries of the searcher. Placeholders that count and print nothing, so that compute links;
// the perft counter replaces this file.
#include "search/searcher.h"

void cSearcher::perftsingle() {}

void cSearcher::perftfile() {}
