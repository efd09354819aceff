// The benchmark: every position searched to a fixed depth or for a fixed time, with totals, a search
// rate and the per-position search statistics as comma-separated lines.
#include <iostream>
#include <sstream>
#include <string>

#include "board/log.h"
#include "board/strutil.h"
#include "platform/clock.h"
#include "search/searchmode.h"
#include "tester/tester.h"

void cumulate(sBenchres& total, sBenchres one) {
    total.nulltry += one.nulltry;
    total.nullcuts += one.nullcuts;
    total.qnodes += one.qnodes;
    total.nodes += one.nodes;
    total.fh += one.fh;
    total.fhf += one.fhf;
    total.searchtime += one.searchtime;
}

namespace {
sBenchres benchresult(const cSearcher& s) {
    sBenchres r;
    r.nulltry = s.nulltry;
    r.nullcuts = s.nullcuts;
    r.qnodes = static_cast<double>(s.qnodes);
    r.nodes = static_cast<double>(s.nodes);
    r.fh = s.fh;
    r.fhf = s.fhf;
    r.searchtime = static_cast<double>(s.clock.time_elapsed());
    return r;
}

// One line of the result file: "\n" head,name,x,name,y,percent then the tail.
void resultline(std::ofstream& out, const std::string& head, const char* xname, double x, const char* yname,
                double y, double pct, const char* tail) {
    out << "\n" << head << "," << xname << "," << x << "," << yname << "," << y << "," << pct << tail;
}

// A block of the result file: per position x, y and the share of y; the nodes total names y first.
struct sBlock {
    const char* xname;
    double sBenchres::*x;
    const char* yname;
    double sBenchres::*y;
    const char* linetail;
    bool totalyfirst;
};
constexpr sBlock blocks[] = {
    {"fh", &sBenchres::fh, "fhf", &sBenchres::fhf, ",%", false},
    {"nodes", &sBenchres::nodes, "qnodes", &sBenchres::qnodes, ",%qnodes", true},
    {"nulltry", &sBenchres::nulltry, "nullcuts", &sBenchres::nullcuts, ",%", false},
};
} // namespace

int cTester::benchmark() {
    const std::int64_t start = clock_ms();
    std::ostringstream head;
    head << "Benchmark test, inputfile <" << inputfile << ">"
         << " outputfile <" << outputfile << ">";
    if (testdepth != 0)
        head << " depth set to " << testdepth;
    else
        head << " movetime set to " << movetime;
    sayandlog(head.str(), "\n", flushed);

    searcher.searchmode = SearchNormal;
    if (!openinput()) return 1;
    if (!openoutput()) return 1;

    std::vector<sBenchres> records;
    sBenchres total;
    // The total as a double is shown rounded to six digits; this one is exact.
    U64 exactnodes = 0;
    std::string line;
    while (nextline(line)) {
        setlimit(testdepth != 0);
        sBenchres one;
        // A rejected line is not searched (it would be the previous position) and counts as zeros.
        if (setposition(line)) {
            searcher.compute();
            searcher.clock.print_time_elapsed();
            one = benchresult(searcher);
            exactnodes += searcher.nodes + searcher.qnodes;
        }
        records.push_back(one);
        cumulate(total, one);
    }
    inputstream.close();

    const double allnodes = total.qnodes + total.nodes;
    // With a total time of 0 there is no rate to give: it is written as 0.
    const double nps = total.searchtime > 0 ? allnodes / (total.searchtime / 1000) : 0;
    std::cout << "\n num positions = " << records.size() << "\n total time = " << total.searchtime
              << "\n total nodes = " << allnodes << "\n nps = " << nps << "nps\n";

    // Three blocks, each a line per position (flushed) and a total line.
    for (const sBlock& b : blocks) {
        for (std::size_t j = 0; j < records.size(); ++j) {
            const sBenchres& r = records[j];
            resultline(outputstream, "pos," + std::to_string(j + 1), b.xname, r.*b.x, b.yname, r.*b.y,
                       percent(r.*b.y, r.*b.x + r.*b.y), b.linetail);
            outputstream.flush();
        }
        const double x = total.*b.x, y = total.*b.y;
        if (b.totalyfirst)
            resultline(outputstream, "Total,->", b.yname, y, b.xname, x, percent(y, x + y), ",%");
        else
            resultline(outputstream, "Total,->", b.xname, x, b.yname, y, percent(y, x + y), ",%");
    }
    outputstream << "Total time " << static_cast<double>(clock_ms() - start) / 1000 << "s"
                 << "\n";
    const bool written = closeoutput();

    logwith([&](std::ostream& log) {
        log << "Total time " << static_cast<double>(clock_ms() - start) / 1000 << "s"
            << "\n";
        log << "\n\n-----------------> Benchmark Test Complete <-------------------";
        log.flush();
    });
    std::cout << "\n Benchmark Test Complete " << std::endl;
    // On a line of its own after everything else: the behaviour signature is read from here.
    std::cout << " exact total nodes = " << exactnodes << "\n" << std::flush;
    return written ? 0 : 1;
}
