// The options of the test modes and the refusals of the test driver.
#include <climits>

#include "harness.h"

namespace {

struct OptionCase {
    std::vector<std::string> args;
    std::string inputfile;
    std::string outputfile;
    unsigned movetime;
    int testdepth;
    std::string ininame;
    bool accepted;
};

const std::string NoIn = "noinputfile.dat", NoOut = "nooutputfile.dat", Ini = "kestrum.ini";

// Each row gives the arguments and the fields a fresh tester must hold after reading them. Times
// are seconds stored as milliseconds: "2.5" gives 2000 and "  12x" gives 12000, so the number is
// read from leading blanks up to the first non-digit. "abc" leaves 0. A repeated option keeps its
// last value ("-t 3 -t 7" gives 7000). An overlong depth stops at INT_MAX. 16777 is the largest
// time here that stays finite; 16778 already maps to InfiniteTime.
TEST(TesterOptions, ScanTable) {
    const OptionCase cases[] = {
        {{"-epd", "-i", "wac.epd", "-o", "res.txt", "-t", "5"}, "wac.epd", "res.txt", 5000, 0, Ini, true},
        {{}, NoIn, NoOut, 0, 0, Ini, true},
        {{"-t", "0", "-d", "6"}, NoIn, NoOut, 0, 6, Ini, true},
        {{"-t", "3", "-t", "7"}, NoIn, NoOut, 7000, 0, Ini, true},
        {{"-t", "abc"}, NoIn, NoOut, 0, 0, Ini, true},
        {{"-t", "2.5"}, NoIn, NoOut, 2000, 0, Ini, true},
        {{"-t", "  12x"}, NoIn, NoOut, 12000, 0, Ini, true},
        // A value that is an option name acts as that option too.
        {{"-o", "-t", "4"}, NoIn, "-t", 4000, 0, Ini, true},
        {{"-i", "-o", "x.csv"}, "-o", "x.csv", 0, 0, Ini, true},
        {{"-ini", "other.ini"}, NoIn, NoOut, 0, 0, "other.ini", true},
        {{"-d", "60"}, NoIn, NoOut, 0, 60, Ini, true},
        {{"-d", "-3"}, NoIn, NoOut, 0, -3, Ini, true},
        {{"-d", "99999999999"}, NoIn, NoOut, 0, INT_MAX, Ini, true},
        // An option in last place has no value.
        {{"-bench", "-i", "a.fen", "-i"}, "a.fen", NoOut, 0, 0, Ini, true},
        {{"-mirror", "-d"}, NoIn, NoOut, 0, 0, Ini, true},
        // Whole, case-sensitive words only.
        {{"-T", "5", "-input", "a", "-d5"}, NoIn, NoOut, 0, 0, Ini, true},
        // Large times are the infinite budget; negative ones are refused.
        {{"-t", "16777"}, NoIn, NoOut, 16777000, 0, Ini, true},
        {{"-t", "16778"}, NoIn, NoOut, InfiniteTime, 0, Ini, true},
        {{"-t", "4294968"}, NoIn, NoOut, InfiniteTime, 0, Ini, true},
        {{"-t", "99999999999999999999999"}, NoIn, NoOut, InfiniteTime, 0, Ini, true},
        {{"-t", "-5"}, NoIn, NoOut, 0, 0, Ini, false},
    };
    // The trace label joins the arguments with blanks, so a failing row can be found in the table.
    for (const auto& c : cases) {
        std::string label;
        for (const auto& a : c.args)
            label += a + " ";
        SCOPED_TRACE(label);
        // A new tester for each row, so no value read for an earlier row can leak into the next.
        auto tester = std::make_unique<cTester>();
        StdoutCapture caught;
        // Only a refused time makes readoptions return false. The fields are still compared
        // afterwards, so a refusal must leave them at their defaults.
        const bool accepted = tester->readoptions(c.args);
        const std::string out = caught.take();
        EXPECT_EQ(accepted, c.accepted);
        // Accepted options print nothing; a refusal always prints its message.
        EXPECT_EQ(out.empty(), c.accepted) << out;
        EXPECT_EQ(tester->inputfile, c.inputfile);
        EXPECT_EQ(tester->outputfile, c.outputfile);
        EXPECT_EQ(tester->movetime, c.movetime);
        EXPECT_EQ(tester->testdepth, c.testdepth);
        // The initialisation file name is held by the searcher, not by the tester itself.
        EXPECT_EQ(tester->searcher.ininame, c.ininame);
    }
}

// Options the driver refuses stop it before the initialisation file is looked for and before any
// file is opened. The status is 1 and nothing else is printed.
TEST_F(TesterFiles, DriverRefusals) {
    write("pos.fen", "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const std::string in = path("pos.fen"), out = path("out.csv");
    struct Refusal {
        int mode;
        std::vector<std::string> args;
        std::string output;
    };
    const Refusal cases[] = {
        // Nothing else happens: no initialisation file read, no file opened.
        {RunBench, {"-i", in, "-o", out, "-t", "5", "-d", "6"}, "\n ERROR - both time and depth set exiting"},
        {RunEpd, {"-i", in, "-o", out, "-t", "-2"}, "\n ERROR - negative time <-2>"},
    };
    for (const auto& c : cases) {
        // A copy, since the table row is const and the ini option must be appended.
        std::vector<std::string> args = c.args;
        int status = 0;
        // Without the ini message stripped: the whole output is the refusal.
        args.insert(args.end(), {"-ini", path("none.ini")});
        // Standard input reads an empty file, so the driver cannot wait on the terminal.
        cStdinFrom stdinput(dir / "stdin.txt", "");
        EXPECT_EQ(captured([&] { status = drivetester(c.mode, args); }), c.output);
        EXPECT_EQ(status, 1);
        // The refusal comes before the result file could be created.
        EXPECT_FALSE(exists("out.csv"));
    }
}

// Each mode fails with status 1 on an input file it cannot read, on a result file equal to the
// input, and on a result file it cannot open or write.
TEST_F(TesterFiles, ModesFailOnTheirFiles) {
    write("pos.fen", "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    std::filesystem::create_directory(dir / "folder");
    const std::string pos = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
    const std::string missing = "\n file not found";
    const std::string same = "\n ERROR - result file is the input file <" + path("pos.fen") + ">";
    const std::string noopen = "\n ERROR - cannot open result file <" + path("no/such/dir.csv") + ">";
    const std::string nowrite = "\n ERROR - cannot write result file </dev/full>";
    struct Failure {
        int mode;
        std::string in;
        std::string out;
        std::string message;
    };
    const Failure cases[] = {
        {RunEpd, "missing.epd", "out.txt", missing},
        {RunBench, "missing.fen", "out.txt", missing},
        {RunRegress, "missing.fen", "out.txt", missing},
        {RunMirror, "missing.fen", "out.txt", missing},
        // A directory is no position file.
        {RunEpd, "folder", "out.txt", missing},
        {RunBench, "folder", "out.txt", missing},
        {RunRegress, "folder", "out.txt", missing},
        {RunMirror, "folder", "out.txt", missing},
        {RunEpd, "pos.fen", "pos.fen", same},
        {RunBench, "pos.fen", "pos.fen", same},
        {RunRegress, "pos.fen", "pos.fen", same},
        {RunBench, "pos.fen", "no/such/dir.csv", noopen},
        {RunRegress, "pos.fen", "no/such/dir.csv", noopen},
        {RunEpd, "pos.fen", "no/such/dir.csv", noopen},
        {RunBench, "pos.fen", "/dev/full", nowrite},
        {RunRegress, "pos.fen", "/dev/full", nowrite},
        {RunEpd, "pos.fen", "/dev/full", nowrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.in + " " + c.out);
        // An absolute name such as /dev/full is used as is; any other name is placed in the
        // fixture directory.
        const std::string out = c.out[0] == '/' ? c.out : path(c.out);
        int status = 0;
        const std::string text = run(c.mode, {"-i", path(c.in), "-o", out}, status);
        EXPECT_EQ(status, 1);
        // The message is searched for rather than matched whole, since run's output may carry
        // other text around it.
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // The result file is made only once the input is open.
        EXPECT_FALSE(exists("out.txt"));
        // The input file is unchanged even when it was also named as the result file, so the check
        // comes before any truncation.
        EXPECT_EQ(read("pos.fen"), pos);
    }
}

// The EPD mode must find out that its result file cannot be opened before searching the first
// position, whether the file lies in a missing directory or names a directory.
TEST_F(TesterFiles, EpdRefusesAResultFileItCannotOpenBeforeTheFirstSearch) {
    const std::string suite = "4k3/8/8/8/8/8/8/4K2R w K - bm Rh8+; id \"one\";\n"
                              "4k3/8/8/8/8/8/8/R3K3 w Q - bm Ra8+; id \"two\";\n";
    write("suite.epd", suite);
    std::filesystem::create_directory(dir / "folder");
    for (const std::string& out : {path("no/such/dir.txt"), path("folder")}) {
        SCOPED_TRACE(out);
        int status = 0;
        const std::string text = run(RunEpd, {"-i", path("suite.epd"), "-o", out}, status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(text.find("\n ERROR - cannot open result file <" + out + ">"), std::string::npos) << text;
        // A search would print an elapsed-time line, so its absence shows that none ran.
        EXPECT_EQ(text.find(" elapsed: "), std::string::npos) << text;
        EXPECT_EQ(read("suite.epd"), suite);
    }
}

} // namespace
