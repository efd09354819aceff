// The initialisation file: lines of a key and a value that tune search, ordering, evaluation,
// table size, book and logging.
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "board/log.h"
#include "board/material.h"
#include "board/strutil.h"
#include "platform/buildvariant.h"
#include "search/searcher.h"

namespace {
enum class Kind { TableSize, Number, Switch, Log, Book, BookName };

struct IniKey {
    const char* key; // the word and its one trailing blank
    Kind kind;
    int* number;
    bool* flag;
};

constexpr std::size_t IniKeyCount = 49;

// The keys in the order they are tested: the first one found in a line decides what the line does.
std::array<IniKey, IniKeyCount> inikeys(cSearcher& s) {
    return {{
        {"tablehash ", Kind::TableSize, nullptr, nullptr},
        {"psrtuctdoubledopen ", Kind::Number, &cEval::doubledopen, nullptr},
        {"psrtuctdoubledend ", Kind::Number, &cEval::doubledend, nullptr},
        {"psrtuctisolatedopen ", Kind::Number, &cEval::isolatedopen, nullptr},
        {"psrtuctisolatedend ", Kind::Number, &cEval::isolatedend, nullptr},
        {"psrtuctopenfileopen ", Kind::Number, &cEval::openfileopen, nullptr},
        {"psrtuctopenfileend ", Kind::Number, &cEval::openfileend, nullptr},
        {"psrtuctpasseropen ", Kind::Number, &cEval::passeropen, nullptr},
        {"psrtuctpasserend ", Kind::Number, &cEval::passerend, nullptr},
        {"rookopenfile ", Kind::Number, &cEval::rookopenfile, nullptr},
        {"rooksemiopenfile ", Kind::Number, &cEval::rooksemiopenfile, nullptr},
        {"rookseventhrank ", Kind::Number, &cEval::rookseventhrank, nullptr},
        {"queenseventhrank ", Kind::Number, &cEval::queenseventhrank, nullptr},
        {"mobbishopmobmin ", Kind::Number, &cEval::bishopmobmin, nullptr},
        {"mobbishopmobmax ", Kind::Number, &cEval::bishopmobmax, nullptr},
        {"mobknightmobmin ", Kind::Number, &cEval::knightmobmin, nullptr},
        {"mobknightmobmax ", Kind::Number, &cEval::knightmobmax, nullptr},
        {"mobrookmobmin ", Kind::Number, &cEval::rookmobmin, nullptr},
        {"mobrookmobmax ", Kind::Number, &cEval::rookmobmax, nullptr},
        {"mobqueenmobmin ", Kind::Number, &cEval::queenmobmin, nullptr},
        {"mobqueenmobmax ", Kind::Number, &cEval::queenmobmax, nullptr},
        {"mobpin ", Kind::Number, &cEval::pin, nullptr},
        {"devminordev ", Kind::Number, &cEval::minordev, nullptr},
        {"devmajorsoon ", Kind::Number, &cEval::majorsoon, nullptr},
        {"blotrR ", Kind::Number, &cEval::trR, nullptr},
        {"blotrB ", Kind::Number, &cEval::trB, nullptr},
        {"blotrP ", Kind::Number, &cEval::trP, nullptr},
        {"searchusehash ", Kind::Switch, nullptr, &s.usehash},
        {"searchdonull ", Kind::Switch, nullptr, &s.donull},
        {"searchpvs ", Kind::Switch, nullptr, &s.pvs},
        {"searchnullredfact ", Kind::Number, &s.nullredfact, nullptr},
        {"searchaspwindow ", Kind::Number, &s.aspwindow, nullptr},
        {"histab ", Kind::Switch, nullptr, &s.movelist.usehistab},
        {"searchaspiration ", Kind::Switch, nullptr, &s.aspiration},
        {"ordermvvlva ", Kind::Switch, nullptr, &s.movelist.usemvvlva},
        {"orderkiller ", Kind::Switch, nullptr, &s.movelist.usekiller},
        {"orderhashmove ", Kind::Switch, nullptr, &s.movelist.usehashmove},
        {"ordermatekiller ", Kind::Switch, nullptr, &s.movelist.usematekiller},
        {"evoptdevelopment ", Kind::Switch, nullptr, &s.evaluator.evaldevelopment},
        {"evoptblocked ", Kind::Switch, nullptr, &s.evaluator.evalblocked},
        {"evoptknights ", Kind::Switch, nullptr, &s.evaluator.evalknights},
        {"evoptbishops ", Kind::Switch, nullptr, &s.evaluator.evalbishops},
        {"evoptrooks ", Kind::Switch, nullptr, &s.evaluator.evalrooks},
        {"evoptqueens ", Kind::Switch, nullptr, &s.evaluator.evalqueens},
        {"evoptpawns ", Kind::Switch, nullptr, &s.evaluator.evalpawns},
        {"evoptpsqt ", Kind::Switch, nullptr, &s.evaluator.evalpsqt},
        {"log ", Kind::Log, nullptr, nullptr},
        {"book ", Kind::Book, nullptr, nullptr},
        {"bookname ", Kind::BookName, nullptr, nullptr},
    }};
}

// Applies one line; a line without any key does nothing.
void applyline(cSearcher& s, const std::array<IniKey, IniKeyCount>& keys, const std::string& line) {
    for (const IniKey& k : keys) {
        if (k.kind == Kind::TableSize && !IniHasTableSize) continue;
        int end;
        if (!findsubstrend(k.key, line, end)) continue;
        const std::string rest = line.substr(static_cast<std::size_t>(end));
        switch (k.kind) {
        // Taken as unsigned, so a negative size is a huge one; the table keeps to 16..1024 MB.
        case Kind::TableSize:
            s.hashtable.makenewtable(static_cast<unsigned>(strtoint(rest, 0)));
            break;
        case Kind::Number:
            *k.number = strtoint(rest, 0);
            break;
        case Kind::Switch:
            *k.flag = rest == "true";
            break;
        case Kind::Log:
            // Only "on" does anything: the log cannot be turned off once on.
            if (rest == "on") {
                logger.on = true;
                logger.init();
            }
            break;
        case Kind::Book:
            s.bookread.setbookuse(rest == "on");
            break;
        case Kind::BookName:
            s.bookread.bookname = rest;
            break;
        }
        return;
    }
}
} // namespace

void cSearcher::readini(std::string name) {
    // Only a regular file is read: a directory or a device could hang the start-up.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(name, ec)) in.open(name);
    if (!in.is_open()) {
        std::cout << (guioutput ? "\n ini file could not be opened \n" : "\n ini file not found \n");
        logonly("\n ini file not found \n");
        return;
    }
    std::vector<std::string> lines;
    std::string line;
    // One read per pass until a read meets the end: a final line feed yields one last empty line.
    for (;;) {
        std::getline(in, line);
        lines.push_back(line);
        if (in.eof() || in.fail()) break;
    }
    in.close();
    processini(lines);
}

void cSearcher::processini(std::vector<std::string> lines) {
    const auto keys = inikeys(*this);
    for (std::string& line : lines) {
        // A file written on Windows must read the same as one written here.
        stripcr(line);
        if (line.find('#') != std::string::npos) continue;
        applyline(*this, keys, line);
    }
    evaluator.init_mobility();
    cMaterial::init_psqt();
    if (bookread.usebook) bookread.init_book();
}

void cSearcher::setininame(std::string name) {
    ininame = name;
    std::cout << "\n reading supplied ini filename : " << name;
    logonly("new ini file <", name, ">");
}

void cSearcher::showinivals() {
    // Each value under its key, so that the list reads back as an initialisation file.
    std::ostringstream out;
    out << "\n ini file values : \n";
    for (const IniKey& k : inikeys(*this)) {
        switch (k.kind) {
        case Kind::TableSize:
            if (IniHasTableSize) out << k.key << hashtable.megabytes << "\n";
            break;
        case Kind::Number:
            out << k.key << *k.number << "\n";
            break;
        case Kind::Switch:
            out << k.key << (*k.flag ? "true" : "false") << "\n";
            break;
        default:
            break;
        }
    }
    sayandlog(out.str());
}
