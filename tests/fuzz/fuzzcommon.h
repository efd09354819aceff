// Shared parts of the libFuzzer programs: the start-up tables, a silenced standard output, logging
// off, and the checks that turn a broken property into a finding.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "board/history.h"
#include "board/log.h"
#include "board/makemove.h"
#include "board/material.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "engine/driver.h"

namespace fuzz {

// Takes every character and keeps none: the program's messages cost nothing while fuzzing.
class cNullbuf : public std::streambuf {
  protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Tables as the program start fills them, logging off, standard output silenced.
inline void startup() {
    static cNullbuf nullbuf;
    init_startup_tables();
    cMaterial::init_psqt();
    logger.on = false;
    std::cout.rdbuf(&nullbuf);
}

// A broken property: said on standard error, then abort() so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string& what, const std::string& detail = "") {
    std::fprintf(stderr, "\nFUZZ PROPERTY BROKEN: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

inline void check(bool ok, const std::string& what, const std::string& detail = "") {
    if (!ok) fail(what, detail);
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input's lines, split at line feeds.
inline std::vector<std::string> lines(const std::string& input) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = input.find('\n', start);
        out.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// The fields a make and take-back must restore (material order may differ; position_check covers it).
inline bool sameboard(const cBoard& a, const cBoard& b) {
    return std::equal(std::begin(a.squares), std::end(a.squares), std::begin(b.squares)) &&
           a.side == b.side && a.fifty == b.fifty && a.castle == b.castle && a.enpas == b.enpas &&
           a.key == b.key && a.pawnkey == b.pawnkey && a.ply == b.ply;
}

inline bool samematerial(const cMaterial& a, const cMaterial& b) {
    return std::equal(std::begin(a.pcenum), std::end(a.pcenum), std::begin(b.pcenum)) &&
           std::equal(std::begin(a.material), std::end(a.material), std::begin(b.material)) &&
           std::equal(std::begin(a.psqope), std::end(a.psqope), std::begin(b.psqope)) &&
           std::equal(std::begin(a.psqend), std::end(a.psqend), std::begin(b.psqend)) &&
           std::equal(std::begin(a.pawnbb), std::end(a.pawnbb), std::begin(b.pawnbb));
}

// A position the program works on: the board self-check holds and the FEN reads back to the same key.
inline void checkposition(const cBoard& board, const cMaterial& material, const std::string& context) {
    check(position_check(board, material), "position self-check",
          context + "\n" + fenfromboard(board, material));
    const std::string fen = fenfromboard(board, material);
    cBoard b;
    cMaterial m;
    cHistory h;
    check(setepdposition(fen, b, m, h), "written FEN is read back", context + "\n" + fen);
    check(b.key == board.key && b.pawnkey == board.pawnkey, "written FEN gives the same key",
          context + "\n" + fen);
}

// Whether the move is one of the position's generated moves and leaves the mover's king safe; the
// moves go to level 0 of the list, the position is left as it was.
inline bool islegalmove(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list, tMove move) {
    board.ply = 0;
    gen_all_moves(board, material, list, NullMove);
    for (unsigned i = 0; i < list.movecount[0]; ++i) {
        tMove m = list.moves[0][i];
        if (m != move) continue;
        const bool illegal = makemove(board, material, history, m);
        takemove(board, material, history);
        return !illegal;
    }
    return false;
}

} // namespace fuzz
