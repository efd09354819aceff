#include "tester/tester.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <system_error>

#include "board/fen.h"
#include "board/strutil.h"
#include "search/searchmode.h"
#include "tester/runmode.h"

namespace {
// The number at the start of an option value: blanks, an optional sign, digits up to the first other
// character; 0 without digits. Saturates instead of wrapping, so a huge value stays huge.
std::int64_t optionnumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
    }
    return negative ? -value : value;
}

bool isoption(const std::string& arg) {
    return arg == "-t" || arg == "-i" || arg == "-o" || arg == "-d" || arg == "-ini";
}
} // namespace

bool cTester::readoptions(const std::vector<std::string>& args) {
    bool ok = true;
    std::size_t i = 0;
    while (i < args.size()) {
        const std::string option = args[i];
        if (!isoption(option)) {
            ++i;
            continue;
        }
        // An option in last place has no value.
        if (++i == args.size()) break;
        const std::string& value = args[i];
        if (option == "-t") {
            const std::int64_t seconds = optionnumber(value);
            if (seconds < 0) {
                std::cout << "\n ERROR - negative time <" << value << ">";
                ok = false;
            } else if (seconds > InfiniteTime / 1000) {
                movetime = InfiniteTime;
            } else {
                movetime = static_cast<unsigned>(seconds * 1000);
            }
        } else if (option == "-i") {
            inputfile = value;
        } else if (option == "-o") {
            outputfile = value;
        } else if (option == "-d") {
            const std::int64_t depth = optionnumber(value);
            constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
            testdepth = static_cast<int>(depth < lo ? lo : depth > hi ? hi : depth);
        } else {
            searcher.ininame = value;
        }
        // The value is scanned in its turn: a value that is an option name acts as that option.
    }
    return ok;
}

bool cTester::openinput() {
    // A directory opens as a stream on some systems but holds no positions: it is no input either.
    std::error_code ec;
    if (!std::filesystem::is_directory(inputfile, ec)) inputstream.open(inputfile, std::ios::in);
    if (inputstream.is_open()) {
        // An empty file holds no line at all; the look ahead marks its end before the first read.
        inputstream.peek();
        return true;
    }
    std::cout << "\n file not found";
    return false;
}

bool cTester::outputallowed() const {
    std::error_code ec;
    if (!std::filesystem::equivalent(inputfile, outputfile, ec)) return true;
    std::cout << "\n ERROR - result file is the input file <" << outputfile << ">";
    return false;
}

bool cTester::openoutput() {
    if (!outputallowed()) return false;
    outputstream.open(outputfile, std::ios::out | std::ios::trunc);
    if (outputstream.is_open()) return true;
    std::cout << "\n ERROR - cannot open result file <" << outputfile << ">";
    return false;
}

bool cTester::outputwritable() {
    if (!outputallowed()) return false;
    // Opened for appending, so an existing result file is neither cut nor changed before the run ends.
    outputstream.open(outputfile, std::ios::out | std::ios::app);
    const bool opened = outputstream.is_open();
    outputstream.close();
    outputstream.clear();
    if (!opened) std::cout << "\n ERROR - cannot open result file <" << outputfile << ">";
    return opened;
}

bool cTester::closeoutput() {
    outputstream.close();
    if (!outputstream.fail()) return true;
    std::cout << "\n ERROR - cannot write result file <" << outputfile << ">";
    return false;
}

bool cTester::nextline(std::string& line) {
    // Stops once a read has met the end of the file (or failed): a final line feed thus yields one
    // last, empty line. An empty file yields none: its end was marked when it was opened.
    if (!inputstream.good()) return false;
    std::getline(inputstream, line);
    stripcr(line);
    return true;
}

void cTester::setlimit(bool bydepth) {
    cClock& clock = searcher.clock;
    clock.resettimeparam(cW);
    clock.resettimeparam(cB);
    if (bydepth) {
        // Depths outside 0..47 (negative ones included) become the full depth.
        clock.setdepth(static_cast<unsigned>(testdepth));
        clock.fixeddepth = true;
        clock.fixedtime = false;
    } else {
        clock.settimepermove(movetime);
        clock.fixedtime = true;
    }
}

bool cTester::setposition(const std::string& text) {
    return setepdposition(text, searcher.board, searcher.material, searcher.history);
}

int drivetester(int mode, const std::vector<std::string>& args) {
    // The searcher is large: keep it off the stack.
    auto tester = std::make_unique<cTester>();
    tester->movetime = 0;
    tester->testdepth = 0;
    // No search of the tests reads standard input or stops on waiting input.
    tester->searcher.noinput = true;
    if (!tester->readoptions(args)) return 1;
    if (tester->testdepth != 0 && tester->movetime != 0) {
        std::cout << "\n ERROR - both time and depth set exiting" << std::flush;
        return 1;
    }
    tester->searcher.readini(tester->searcher.ininame);
    int status = 0;
    switch (mode) {
    case RunMirror:
        status = tester->evalmirror();
        break;
    case RunBench:
        status = tester->benchmark();
        break;
    case RunRegress:
        status = tester->regress();
        break;
    case RunEpd:
        status = tester->epdtest();
        break;
    default:
        break;
    }
    std::cout << std::flush;
    return status;
}
