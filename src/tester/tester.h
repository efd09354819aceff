// The test harness: EPD suites, the benchmark, the evaluation mirror test and the knight-mobility
// regression, each run over a file of positions on an engine core of its own.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "search/searcher.h"

// One line of an EPD suite: the position part, the listed moves and the operation.
struct sEpdline {
    std::string epd;                   // position tokens, each followed by one blank
    std::vector<std::string> epdmoves; // the operation's moves as written, without the closing ';'
    int epdop = 0;                     // EpdBest, EpdAvoid, or 0 when the line has neither
};
enum : int { EpdBest = 1, EpdAvoid = 2 };

// Splits an EPD line into its parts; a line without "bm" or "am" is reported and gets operation 0.
sEpdline parseepdline(const std::string& line);

// The results of one EPD run, per position in test order.
struct sTestResults {
    double solved = 0;
    double unsolved = 0;
    std::vector<bool> passed;
    std::vector<std::string> oursan;
    std::vector<tMove> ourmove;
};

// The search statistics of one benchmark position.
struct sBenchres {
    double nulltry = 0;
    double nullcuts = 0;
    double qnodes = 0;
    double nodes = 0;
    double fh = 0;
    double fhf = 0;
    double searchtime = 0;
};
void cumulate(sBenchres& total, sBenchres one);

class cTester {
  public:
    std::ofstream outputstream;
    std::ifstream inputstream;
    std::string outputfile = "nooutputfile.dat";
    std::string inputfile = "noinputfile.dat";
    unsigned movetime = 0; // milliseconds per position; 0 = none
    int testdepth = 0;     // fixed depth of the benchmark; 0 = none
    cSearcher searcher;

    cTester() = default;
    cTester(const cTester&) = delete;
    cTester& operator=(const cTester&) = delete;

    // Reads the options -t -i -o -d -ini; false after a message when a value is refused.
    bool readoptions(const std::vector<std::string>& args);

    // Each test returns the exit status of its mode: 0 when it ran to its end, 1 after a failure message.
    int epdtest();
    int benchmark();
    int evalmirror();
    int regress();

  private:
    // Opens the position file; "\n file not found" when it cannot (a directory included).
    bool openinput();
    // False after a message when the result file is the position file itself.
    bool outputallowed() const;
    // Whether the result file can be opened for writing (the input file itself refused), tried without
    // changing it; reports a failure.
    bool outputwritable();
    // Opens the result file, truncating; refuses the input file itself and reports a failure.
    bool openoutput();
    // Closes the result file and reports when its writes were lost.
    bool closeoutput();
    // The next line of the position file without its carriage return; false once the file is read.
    bool nextline(std::string& line);
    // Clock set-up of one position: a fixed depth, or the time per move.
    void setlimit(bool bydepth);
    bool setposition(const std::string& text);
};

// Runs one test mode (RunEpd, RunBench, RunMirror, RunRegress) with the command-line arguments; returns
// the exit status.
int drivetester(int mode, const std::vector<std::string>& args);
