// Shared set-up of the book maker tests: a temporary working directory, runs with captured output,
// and the records a replayed game should give.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "bookmaker/bookfile.h"
#include "bookmaker/bookmake.h"
#include "capture.h"
#include "search/book.h"

namespace bookmaketest {

struct sRun {
    int status;
    std::string output;
};

// Standard output is captured only while drivebookmake runs, and its status comes back with the
// text.
inline sRun runmaker(const std::vector<std::string>& words) {
    StdoutCapture out;
    const int status = drivebookmake(words);
    return {status, out.text()};
}

inline void writefile(const std::string& name, const std::string& text) {
    // Binary mode writes the bytes as given, so the CRLF line ends built by the tests reach the
    // maker unchanged.
    std::ofstream out(name, std::ios::binary);
    out << text;
}

inline std::string readfile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<S_bookentry> readrecords(const std::string& name) {
    const std::string bytes = readfile(name);
    std::vector<S_bookentry> records;
    // Only whole records are decoded; a shorter tail is skipped.
    for (std::size_t at = 0; at + BookRecordSize <= bytes.size(); at += BookRecordSize)
        records.push_back(decodebookentry(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
    return records;
}

inline void writerecords(const std::string& name, const std::vector<S_bookentry>& records) {
    // The buffer is sized to exactly one slot per record, and each record is encoded at offset
    // i*BookRecordSize.
    std::string bytes(records.size() * BookRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        encodebookentry(records[i], reinterpret_cast<unsigned char*>(&bytes[i * BookRecordSize]));
    writefile(name, bytes);
}

inline S_bookentry record(U64 key, tMove move, std::int32_t count) {
    // Value-initialised first, so any field not set here is zero.
    S_bookentry e{};
    e.key = key;
    e.move = move;
    e.count = count;
    return e;
}

// The (key before the move, move) records of a line of SAN moves from the start position, count 0.
inline std::vector<S_bookentry> replay(const std::vector<std::string>& sans) {
    cBoard board;
    cMaterial material;
    cHistory history;
    setepdposition(startfen, board, material, history);
    std::vector<S_bookentry> line;
    for (const std::string& san : sans) {
        board.ply = 0;
        tMove move = santomove(san, board, material);
        // An unreadable SAN fails the test and ends the line there, so later moves are not
        // replayed.
        EXPECT_NE(move, NullMove) << san;
        if (move == NullMove) break;
        // The key is taken before makemove, so each record pairs the position before the move with
        // the move itself.
        const U64 key = board.key;
        makemove(board, material, history, move);
        line.push_back(record(key, move, 0));
    }
    return line;
}

inline std::vector<std::string> splitwords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Records compared field by field, with a readable failure message.
inline std::string describe(const std::vector<S_bookentry>& records) {
    std::ostringstream text;
    for (const S_bookentry& e : records)
        text << std::hex << e.key << std::dec << ' ' << printmove(e.move) << ' ' << e.count << '\n';
    return text.str();
}

// Each test runs in a fresh directory of its own.
class BookmakeDir : public ::testing::Test {
  protected:
    std::filesystem::path dir, previous;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random suffix keeps two runs of a test with the same name from sharing a directory.
        std::random_device random;
        // A parameterised test's name holds a '/'.
        std::string name = info->name();
        // Without this, the '/' would make the path a subdirectory.
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() /
              ("kestrum-bookmake-" + name + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        previous = std::filesystem::current_path();
        // Changing into the directory makes every relative file name in a test land inside it.
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // The old working directory is restored before the test directory is removed; the
        // error_code overload reports a failed removal there instead of throwing.
        std::filesystem::current_path(previous);
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
};

} // namespace bookmaketest
