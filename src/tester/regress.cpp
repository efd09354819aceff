// The knight-mobility regression: sixteen settings of the knight-mobility table, each followed by a
// search of every position, with one line of move-ordering statistics per setting.
#include <iostream>
#include <sstream>

#include "board/log.h"
#include "board/strutil.h"
#include "search/searchmode.h"
#include "tester/tester.h"

// Reads all positions into memory once, because each one is searched sixteen times. For each of
// the sixteen settings it rebuilds the table, searches every position at the time per move and
// writes the summed fail-high counts. Returns 1 when a file cannot be opened or the result file's
// writes were lost.
int cTester::regress() {
    searcher.searchmode = SearchNormal;
    if (!openinput()) return 1;
    if (!openoutput()) return 1;

    std::vector<std::string> lines;
    std::string line;
    while (nextline(line)) {
        lines.push_back(line);
        std::cout << line << std::endl;
    }
    inputstream.close();

    // Min is the outer loop, so the sixteen result lines come in order of min, then step.
    for (int min : {-64, -48, -32, -16}) {
        for (int step : {8, 16, 24, 32}) {
            std::cout << "\n MIN --> " << min << "\n STEP --> " << step;
            // Both bounds are set before init_mobility is called, and knightmob is printed only
            // after that call.
            cEval::knightmobmax = step;
            cEval::knightmobmin = min;
            cEval::init_mobility();
            std::ostringstream settings;
            settings << "\n\n NMob settings ";
            for (int entry : cEval::knightmob)
                settings << "," << entry;
            outputstream << settings.str();
            std::cout << settings.str() << std::endl;

            double fh = 0, fhf = 0;
            for (const auto& position : lines) {
                // Each position gets the time per move, and the hash tables are reset so no
                // entries carry over from the previous position or setting.
                setlimit(false);
                searcher.hashtable.reset_tables();
                // A rejected line is not searched and adds nothing.
                if (!setposition(position)) continue;
                searcher.compute();
                fh += searcher.fh;
                fhf += searcher.fhf;
            }
            // The share is fhf within fh + fhf: fh 300 and fhf 900 give 900 in 1200.
            outputstream << ",fh," << fh << ",fhf," << fhf << "," << percent(fhf, fh + fhf) << ",%";
            // The output is flushed after each setting, so finished lines are written even if a
            // long run is stopped.
            outputstream.flush();
        }
    }

    std::cout << "\n Reg Test Complete " << std::endl;
    logonly("\n\n-----------------> Reg Test Complete <-------------------", flushed);
    return closeoutput() ? 0 : 1;
}
