// Perft: leaf counts of the legal move tree, for one position or over the suite file.
#include <fstream>
#include <vector>

#include "board/fen.h"
#include "board/legal.h"
#include "board/log.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/strutil.h"
#include "search/searcher.h"

// Perft reads no ordering scores, so it generates without them. Every leaf move is made and taken
// back, so the count checks makemove and takemove too; one ply above the leaves each legal move is
// counted where it is made, instead of by a call for the leaf.
[[gnu::flatten]] void cSearcher::go(unsigned depth) {
    if (depth == 0) {
        ++nodes;
        return;
    }
    gen_perft_moves(board, material, movelist);
    if (depth == 1) {
        U64 leaves = 0;
        visitlegalmoves(board, material, history, movelist, [&](tMove) { ++leaves; });
        nodes += leaves;
        return;
    }
    visitlegalmoves(board, material, history, movelist, [&](tMove) { go(depth - 1); });
}

void cSearcher::goroot(unsigned depth) {
    if (depth == 0) return;
    gen_perft_moves(board, material, movelist);
    unsigned c = 0;
    visitlegalmoves(board, material, history, movelist, [&](tMove m) {
        ++c;
        report << "\nmove " << c << " " << printmove(m);
        const U64 before = nodes;
        go(depth - 1);
        report << " " << nodes - before;
    });
}

void cSearcher::perftsingle() {
    resetdata();
    clock.start();
    report << "\n perft with depth " << maxdepth;
    // The history must hold the whole line below the root.
    if (history.hasroom(maxdepth + 1)) goroot(maxdepth);
    clock.stop();
    const U64 t = clock.time_elapsed();
    report << "\n pnodes = " << nodes;
    report << "\n time = " << t << "ms";
    // Nodes per millisecond are thousands of nodes per second.
    report << "\n NPS " << (t > 0 ? nodes / t : nodes) << "kns";
}

void cSearcher::perftnormal(unsigned depth) {
    clock.setdepth(depth);
    perftsingle();
}

void cSearcher::perftfile() {
    logonly("entered perftfile\n");
    std::ifstream in("perftsuite.epd");
    report << "\n Enter depth >> " << std::flush;
    std::uint64_t depth = 0;
    report.readdepth(depth);
    clock.setdepth(depth >= 48 ? 48u : static_cast<unsigned>(depth));
    report << "\n";
    logonly("depth ", depth);
    // The count the answer is compared with: D1, D2, D3, D5 and D6 by name, every other depth D4.
    static const char* const tags[] = {"D4", "D1", "D2", "D3", "D4", "D5", "D6"};
    const char* tag = depth < std::size(tags) ? tags[depth] : "D4";
    std::vector<bool> passed;
    std::vector<std::string> texts;
    int n = 0;
    if (!in.is_open()) {
        // Read by a GUI: xboard would take "not found" for a failed engine start.
        report << "\n file 'perftsuite.epd' could not be opened!";
        logonly(" file 'perftsuite.epd' not found!\n");
    } else {
        std::string line;
        while (std::getline(in, line)) {
            stripcr(line);
            if (line.size() <= 1) continue;
            int at;
            U64 target = 0;
            if (findsubstr(tag, line, at)) {
                target = strtouint64(line, static_cast<std::size_t>(at) + 3);
            } else {
                target = strtouint64(line, 2);
            }
            const auto semi = line.find(';');
            std::string fen =
                semi == std::string::npos || semi == 0 ? std::string() : line.substr(0, semi - 1);
            ++n;
            report << "\n Testing Position " << n << fen;
            texts.push_back(fen);
            // A position the reader rejects fails without being counted.
            if (fen.empty() || !setepdposition(fen, board, material, history)) {
                report << "\n   FAIL\n";
                passed.push_back(false);
                logonly("FAIL\n");
                continue;
            }
            logonly("testing position ", n, "\n");
            perftsingle();
            report << "\n\n Target nodes = " << target;
            if (nodes == target) {
                passed.push_back(true);
                logonly("PASS\n");
            } else {
                report << "\n   FAIL\n";
                passed.push_back(false);
                logonly("FAIL\n");
            }
        }
    }
    report << "\n " << n << " positions in total";
    for (int i = 0; i < n; ++i) {
        report << "\n position " << i + 1;
        if (passed[static_cast<std::size_t>(i)]) {
            report << " PASSED";
        } else {
            report << " FAILED " << texts[static_cast<std::size_t>(i)];
        }
    }
    report << "\n" << std::flush;
}
