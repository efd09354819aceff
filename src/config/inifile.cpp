// The initialisation file: lines of a key and a value that tune search, ordering, evaluation,
// table size, book and logging.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "board/log.h"
#include "board/material.h"
#include "board/strutil.h"
#include "search/searcher.h"

namespace {
enum class Kind { Number, Switch, On, Text };

struct IniKey {
    const char* key;
    Kind kind;
    int* number;
    bool* flag;
};

bool switchvalue(const std::string& rest) { return rest == "true"; }

// Tables of at most 1024 and at least 16 megabytes; the value is taken as unsigned.
unsigned clamphashsize(int n) {
    const unsigned u = static_cast<unsigned>(n);
    if (u > 1024) return 1024;
    if (u <= 15) return 16;
    return u;
}
} // namespace

void cSearcher::readini(std::string name) {
    // Only a regular file is read: a directory or a device could hang the start-up.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(name, ec)) in.open(name);
    if (!in.is_open()) {
        std::cout << "\n ini file not found \n";
        if (logger.on) logger.stream << "\n ini file not found \n";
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
    processini(lines);
}

void cSearcher::processini(std::vector<std::string> lines) {
    const IniKey keys[] = {
        {"tablehash ", Kind::Number, nullptr, nullptr},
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
        {"searchusehash ", Kind::Switch, nullptr, &usehash},
        {"searchdonull ", Kind::Switch, nullptr, &donull},
        {"searchpvs ", Kind::Switch, nullptr, &pvs},
        {"searchnullredfact ", Kind::Number, &nullredfact, nullptr},
        {"searchaspwindow ", Kind::Number, &aspwindow, nullptr},
        {"histab ", Kind::Switch, nullptr, &movelist.usehistab},
        {"searchaspiration ", Kind::Switch, nullptr, &aspiration},
        {"ordermvvlva ", Kind::Switch, nullptr, &movelist.usemvvlva},
        {"orderkiller ", Kind::Switch, nullptr, &movelist.usekiller},
        {"orderhashmove ", Kind::Switch, nullptr, &movelist.usehashmove},
        {"ordermatekiller ", Kind::Switch, nullptr, &movelist.usematekiller},
        {"evoptdevelopment ", Kind::Switch, nullptr, &evaluator.evaldevelopment},
        {"evoptblocked ", Kind::Switch, nullptr, &evaluator.evalblocked},
        {"evoptknights ", Kind::Switch, nullptr, &evaluator.evalknights},
        {"evoptbishops ", Kind::Switch, nullptr, &evaluator.evalbishops},
        {"evoptrooks ", Kind::Switch, nullptr, &evaluator.evalrooks},
        {"evoptqueens ", Kind::Switch, nullptr, &evaluator.evalqueens},
        {"evoptpawns ", Kind::Switch, nullptr, &evaluator.evalpawns},
        {"evoptpsqt ", Kind::Switch, nullptr, &evaluator.evalpsqt},
        {"log ", Kind::On, nullptr, nullptr},
        {"book ", Kind::On, nullptr, nullptr},
        {"bookname ", Kind::Text, nullptr, nullptr},
    };
    for (std::string line : lines) {
        // A file written on Windows must read the same as one written here.
        stripcr(line);
        if (line.find('#') != std::string::npos) continue;
        for (const IniKey& k : keys) {
            int end;
            if (!findsubstrend(k.key, line, end)) continue;
            const std::string rest = line.substr(static_cast<std::size_t>(end));
            const std::string name = k.key;
            switch (k.kind) {
            case Kind::Number:
                if (k.number) {
                    *k.number = strtoint(rest, 0);
                } else {
                    hashtable.makenewtable(clamphashsize(strtoint(rest, 0)));
                }
                break;
            case Kind::Switch: *k.flag = switchvalue(rest); break;
            case Kind::On:
                if (name == "log ") {
                    if (rest == "on") {
                        logger.on = true;
                        logger.init();
                    }
                } else {
                    bookread.setbookuse(rest == "on");
                }
                break;
            case Kind::Text: bookread.bookname = rest; break;
            }
            break;
        }
    }
    evaluator.init_mobility();
    cMaterial::init_psqt();
    if (bookread.usebook) bookread.init_book();
}

void cSearcher::setininame(std::string name) {
    ininame = name;
    std::cout << "\n reading supplied ini filename : " << name;
    if (logger.on) logger.stream << "new ini file <" << name << ">";
}

void cSearcher::showinivals() {
    std::ostringstream out;
    out << "\n ini file values : \n";
    out << "tablehash " << hashtable.elements << " entries\n";
    out << "doubledopen " << cEval::doubledopen << "\ndoubledend " << cEval::doubledend << "\nisolatedopen "
        << cEval::isolatedopen << "\nisolatedend " << cEval::isolatedend << "\nopenfileopen " << cEval::openfileopen
        << "\nopenfileend " << cEval::openfileend << "\npasseropen " << cEval::passeropen << "\npasserend "
        << cEval::passerend << "\nrookopenfile " << cEval::rookopenfile << "\nrooksemiopenfile "
        << cEval::rooksemiopenfile << "\nrookseventhrank " << cEval::rookseventhrank << "\nqueenseventhrank "
        << cEval::queenseventhrank << "\nminordev " << cEval::minordev << "\nmajorsoon " << cEval::majorsoon
        << "\ntrR " << cEval::trR << "\ntrB " << cEval::trB << "\ntrP " << cEval::trP << "\n";
    out << "usehash " << usehash << "\ndonull " << donull << "\npvs " << pvs << "\nnullredfact " << nullredfact
        << "\naspiration " << aspiration << "\naspwindow " << aspwindow << "\n";
    out << "histab " << movelist.usehistab << "\nmvvlva " << movelist.usemvvlva << "\nkiller "
        << movelist.usekiller << "\nhashmove " << movelist.usehashmove << "\nmatekiller "
        << movelist.usematekiller << "\n";
    std::cout << out.str();
    if (logger.on) logger.stream << out.str();
}
