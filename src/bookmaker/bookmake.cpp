/*
 * Builds an opening book from PGN games. drivebookmake turns the command-line words into options,
 * and readpgn normalises them and checks the file paths. When appending it loads the existing
 * book. readgames then collects each game's movetext, and parsegame replays its moves from the
 * start position, counting every (position key, move) pair in an sWorkbook. writebook keeps the
 * pairs that reach the minimum count and hands them to replacebookfile. The board, material and
 * history members are shared by every game, so startgame must reset them before each one.
 */
#include "bookmaker/bookmake.h"

#include <cassert>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>

#include "board/fen.h"
#include "board/legal.h"
#include "board/notation.h"
#include "board/strutil.h"
#include "bookmaker/bookfile.h"
#include "bookmaker/pgntokens.h"

namespace {
// rfind starting at index 0 can only match at the front, so this tests for a prefix without
// searching the rest of the line.
bool startswith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// Tags that give the game another start position than the standard one.
bool issetuptag(const std::string& line) {
    // A FEN tag counts on its own; a SetUp tag counts only when its line holds the value "1".
    return startswith(line, "[FEN ") ||
           (startswith(line, "[SetUp ") && line.find("\"1\"") != std::string::npos);
}

// These are plain substring tests, so the result may stand anywhere in the line, even inside a
// comment, and any '*' counts.
bool hasresult(const std::string& line) {
    return line.find("0-1") != std::string::npos || line.find("1-0") != std::string::npos ||
           line.find("1/2-1/2") != std::string::npos || line.find('*') != std::string::npos;
}
} // namespace

// try_emplace leaves an existing index slot alone, so the index keeps pointing at the first record
// of a pair. Later duplicates are stored but only that first record is counted on by addentry.
void sWorkbook::append(const S_bookentry& e) {
    index.try_emplace(sPair{e.key, e.move}, entries.size());
    entries.push_back(e);
}

cBookmake::cBookmake() = default;

// Repairs the options before the run uses them and prints the settings that will apply.
void cBookmake::getbookoptions() {
    sBookoptions& o = options;
    std::cout << "\n Welcome to Kestrum bookmaker... !! :) ";
    if (o.bookdepth <= 0) o.bookdepth = 28;
    if (o.bookdepth > static_cast<int>(MaxPly)) o.bookdepth = static_cast<int>(MaxPly);
    // The default of -1 becomes 0, which keeps every entry, since counts never go below 0.
    if (o.mincount < 0) o.mincount = 0;
    if (o.append != 0 && o.append != 1) o.append = 0;
    // Appending writes back into the book that was read. Without -e, the existing file is taken
    // from the output name, so "-a -o my.bin" reads and writes my.bin. outfileset is set so that
    // the next check cannot swap the name for default.bin.
    if (o.append == 1) {
        o.outfileset = 1;
        std::cout << "\n adding to book option file " << o.existingfile;
        if (o.existingset == 0) {
            std::cout << " but no existing option set ";
            o.existingfile = o.outfile;
        }
        if (o.outfile != o.existingfile) o.outfile = o.existingfile;
    }
    if (o.outfileset == 0) o.outfile = "default.bin";
    std::cout << "\npgn data: " << o.pgnfile << "\noutput file: " << o.outfile;
    if (o.append == 1) std::cout << " (append to existing)";
    std::cout << "\nsetting count " << o.mincount << "\nsetting depth " << o.bookdepth;
}

bool cBookmake::pathsallowed() {
    // A book named through links is written to the file they lead to, so the links stay; the
    // checks below are about that file.
    const std::optional<std::string> end = booklinkend(options.outfile);
    if (!end) {
        std::cout << "\n refused: " << options.outfile
                  << " is a symbolic link that leads to no file (a loop, more than " << BookLinkHops
                  << " links in a row, or a link that cannot be read); it is left as it was ";
        return false;
    }
    bookpath = *end;
    // The output, its temporary file and the existing book are each compared with the PGN input,
    // so that no write can land on the games being read.
    std::vector<std::string> outputs = {options.outfile, booktemppath(bookpath)};
    if (options.existingset) outputs.push_back(options.existingfile);
    for (const std::string& name : outputs) {
        if (samefile(name, options.pgnfile)) {
            std::cout << "\n refused: " << name << " is the PGN input file ";
            return false;
        }
    }
    // Records are added after the book's contents or merged with them, so those must be whole
    // records; a merge would otherwise drop the partial one.
    std::error_code error;
    // When the size cannot be read, for instance because there is no book yet, error is set and
    // the check is passed over.
    const auto size = std::filesystem::file_size(bookpath, error);
    if (!error && size % BookRecordSize != 0) {
        std::cout << "\n refused: " << bookpath << " is " << size
                  << " bytes, not a whole number of book records; not adding to it ";
        return false;
    }
    // Only a file that already exists is tested; a missing book passes here.
    if (std::filesystem::is_regular_file(bookpath, error) && !bookwritable(bookpath)) {
        std::cout << "\n refused: " << bookpath << " is not writable; it is left as it was ";
        return false;
    }
    return true;
}

bool cBookmake::readpgn() {
    getbookoptions();
    std::ifstream pgn(options.pgnfile);
    // pathsallowed sets bookpath, which writebook needs. It is skipped when the PGN did not open,
    // but then the run returns below before any write.
    if (pgn.is_open() && !pathsallowed()) return false;
    sWorkbook book;
    // The existing book is read into the same workbook first, so its records come before the new
    // ones and their pairs are counted on.
    if (options.append == 1 && !readlist(book)) return false;
    if (!pgn.is_open()) {
        // The run has failed, so nothing is written: the old book stays as it was.
        std::cout << "\nNo " << options.pgnfile << " found !!";
        return false;
    }
    readgames(pgn, book);
    // getline sets failbit when it reaches the end, which is normal. Only badbit marks a read that
    // went wrong.
    if (pgn.bad()) {
        std::cout << "\n error reading " << options.pgnfile << "; no book written ";
        return false;
    }
    pgn.close();
    if (setupgames > 0)
        std::cout << "\n skipped " << setupgames << " games that start from a set-up position ";
    if (stoppedgames > 0)
        std::cout << "\n " << stoppedgames
                  << " games ended early at a move that is not legal in the position ";
    std::cout << "\n found " << book.entries.size() << " entries ";
    return writebook(book);
}

// Every game is replayed from the start position on the shared board.
void cBookmake::startgame() {
    // The start position also clears the history.
    const bool set = setepdposition(startfen, board, material, history);
    // set is used only by the assert, so the cast keeps a build without asserts from warning about
    // it.
    assert(set);
    (void)set;
    ++games;
    // Progress: a dot every 10 games and a new line every 100.
    if (games % 100 == 0) std::cout << "\n---> game " << games;
    if (games % 10 == 0) std::cout << " . ";
}

// A game opens at the first line starting with "1." and closes at the first line that holds a
// result. Tag and '%' lines are skipped wherever they appear. The lines are joined with '\n' so
// that a ';' comment ends where its line did. Text still open at the end of the input is never
// parsed.
void cBookmake::readgames(std::istream& in, sWorkbook& book) {
    std::string line, text;
    bool ingame = false, resultseen = false;
    // A set-up tag seen since the last game, and whether the open game has one.
    bool setuptag = false, setupgame = false;
    while (std::getline(in, line)) {
        stripcr(line);
        if (startswith(line, "[")) {
            if (issetuptag(line)) setuptag = true;
            continue;
        }
        if (startswith(line, "%")) continue; // escape line
        const bool opening = !ingame;
        if (opening) {
            if (!startswith(line, "1.")) continue;
            startgame();
            text.clear();
            // A set-up tag belongs to the game that opens after it, and is consumed here.
            setupgame = setuptag;
            setuptag = false;
        } else {
            text += '\n';
        }
        if (hasresult(line)) resultseen = true;
        text += line;
        ingame = true;
        if (!resultseen) continue;
        if (setupgame)
            ++setupgames;
        else
            parsegame(text, book);
        ingame = resultseen = false;
        // Tags read while a game was open are dropped with it.
        setuptag = false;
        text.clear();
    }
}

// Stops at the first token that is not a playable move. A result word ends the game quietly; any
// other such token counts the game as stopped.
void cBookmake::parsegame(const std::string& text, sWorkbook& book) {
    cPgntokens tokens(text);
    std::string token;
    int plies = 0;
    while (tokens.next(token)) {
        if (!makesan(token)) {
            if (!isresulttoken(token)) ++stoppedgames;
            return;
        }
        // The key and move are read from the newest history entry, the one the move just made.
        const sUndo& last = history.entries[history.count - 1];
        S_bookentry e{};
        e.key = last.key;
        e.move = last.move;
        // A pair seen once keeps count 0, so count is the number of repeats. A pair seen 3 times
        // has count 2: "-c 2" keeps it and "-c 3" drops it.
        e.count = 0;
        addentry(book, e);
        // Depth is counted in pairs of plies.
        if (++plies % 2 == 0 && plies > options.bookdepth) return;
    }
}

bool cBookmake::makesan(const std::string& token) {
    if (isresulttoken(token) || token == " ") return false;
    // A full history refuses the move, and the game counts as stopped.
    if (!history.hasroom()) return false;
    board.ply = 0;
    tMove move = santomove(token, board, material);
    if (move == NullMove) return false;
    // santomove gives legal moves only; never keep a move that leaves the king attacked.
    return makelegalmove(board, material, history, move);
}

void cBookmake::addentry(sWorkbook& book, const S_bookentry& e) {
    const auto [at, added] = book.index.try_emplace(sWorkbook::sPair{e.key, e.move}, book.entries.size());
    if (added) {
        book.entries.push_back(e);
        return;
    }
    std::int32_t& count = book.entries[at->second].count;
    // The count saturates at the int32 maximum instead of wrapping to a negative value.
    if (count < std::numeric_limits<std::int32_t>::max()) ++count;
}

bool cBookmake::writebook(sWorkbook& book) {
    if (book.entries.empty()) return true;
    std::vector<S_bookentry> kept;
    kept.reserve(book.entries.size());
    // In append mode the loaded records are filtered too, so old records below mincount leave the
    // book.
    for (const S_bookentry& e : book.entries)
        if (e.count >= options.mincount) kept.push_back(e);
    std::cout << "\ntrimmed to " << kept.size() << " entries ";
    if (!replacebookfile(bookpath, kept, options.append != 1)) {
        std::cout << "\n book file " << bookpath << " could not be written; it is left as it was ";
        // A leftover temporary file is reported on its own, because it blocks every later run as
        // well.
        if (booktempinway(bookpath))
            std::cout << "\n " << booktemppath(bookpath)
                      << " is in the way of the new book; move it away and run again ";
        return false;
    }
    return true;
}

bool cBookmake::readlist(sWorkbook& book) {
    const std::string& name = options.existingfile;
    std::vector<S_bookentry> records;
    switch (readbookrecords(name, records)) {
    // A missing book is no error: the run builds a new one under that name.
    case eBookread::Missing:
        std::cout << "\nno current book -> " << name << "\n";
        return true;
    case eBookread::Failed:
        std::cout << "\n cannot read book file " << name << "; it is left as it was ";
        return false;
    case eBookread::Read:
        break;
    }
    for (const S_bookentry& e : records)
        book.append(e);
    std::cout << "\n read in " << book.entries.size() << " book entries from " << name << "\n";
    return true;
}

// Reads options.outfile as it is named, not bookpath, into the entries member.
void cBookmake::readbook() {
    entries.clear();
    if (readbookrecords(options.outfile, entries) != eBookread::Read) {
        // Whatever a failed read left behind is removed, so entries is empty.
        entries.clear();
        std::cout << "\nno bookfile\n";
        return;
    }
    std::cout << "\n read in " << entries.size() << " book entries \n";
}

int drivebookmake(const std::vector<std::string>& words) {
    cBookmake maker;
    sBookoptions& o = maker.options;
    const std::size_t n = words.size();
    // Every word is examined, the values of options too (so "-o -a" also switches appending on).
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& word = words[i];
        const bool hasvalue = i + 1 < n;
        if (word == "-c") {
            // "-c" as the last word gives 1, which drops pairs seen only once.
            o.mincount = hasvalue ? strtoint(words[i + 1], 0) : 1;
        } else if (word == "-a") {
            o.append = 1;
            std::cout << "\n seen add to book option ";
        } else if (word == "-d") {
            // "-d" as the last word gives 20.
            o.bookdepth = hasvalue ? strtoint(words[i + 1], 0) : 20;
        } else if (word == "-p") {
            if (hasvalue) o.pgnfile = words[i + 1];
        } else if (word == "-o") {
            if (hasvalue) {
                o.outfile = words[i + 1];
                o.outfileset = 1;
            }
        } else if (word == "-e") {
            if (hasvalue) {
                o.existingfile = words[i + 1];
                o.existingset = 1;
                std::cout << "\n seen existing book option " << o.existingfile;
            }
        }
    }
    const bool ok = maker.readpgn();
    std::cout << std::flush;
    // The exit status: 0 when the run succeeded, 1 when it failed.
    return ok ? 0 : 1;
}
