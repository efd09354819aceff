// The knight-mobility regression: sixteen settings in their order, one result line each.
#include <regex>

#include "eval/eval.h"
#include "harness.h"

namespace {

// The sweep leaves the process-wide weights at its last setting; put them back.
class KnightWeights {
  public:
    // Puts back the weights held at construction and rebuilds the mobility values from them.
    // Without this, later tests would run with the sweep's last setting.
    ~KnightWeights() {
        cEval::knightmobmin = min;
        cEval::knightmobmax = max;
        cEval::init_mobility();
    }

  private:
    // Captured when the guard is declared, which must come before the regression run.
    int min = cEval::knightmobmin, max = cEval::knightmobmax;
};

// Builds the header of one setting: eight values from min in steps of step. For min -64 and step 8
// that is ",-64,-56,-48,-40,-32,-24,-16,-8".
std::string settings(int min, int step) {
    std::string text = "\n\n NMob settings ";
    for (int k = 0; k < 8; ++k)
        text += ',' + std::to_string(min + k * step);
    return text;
}

TEST_F(TesterFiles, RegressSixteenSettings) {
    const KnightWeights restore;
    // An empty file has no line: nothing is searched and every setting adds 0.
    write("pos.fen", "");
    int status = 1;
    const std::string out = run(RunRegress, {"-regress", "-i", path("pos.fen"), "-o", path("r.csv")}, status);
    EXPECT_EQ(status, 0);
    std::string expected;
    std::size_t at = 0;
    // The sweep order is min outer (-64 to -16 by 16) and step inner (8 to 32 by 8), giving
    // sixteen settings.
    for (int min : {-64, -48, -32, -16})
        for (int step : {8, 16, 24, 32}) {
            // With nothing searched, both counts and the percentage are 0.
            expected += settings(min, step) + ",fh,0,fhf,0,0,%";
            const std::string console = "\n MIN --> " + std::to_string(min) + "\n STEP --> " +
                                        std::to_string(step) + settings(min, step) + "\n";
            // Each console header is searched for from where the previous one was found, which
            // proves their order.
            at = out.find(console, at);
            ASSERT_NE(at, std::string::npos) << console << "\n--- in ---\n" << out;
        }
    EXPECT_EQ(read("r.csv"), expected);
    EXPECT_NE(out.find("\n Reg Test Complete \n", at), std::string::npos);
    // These checks run before restore's destructor, so they see the last setting, min -16 and step
    // 32.
    EXPECT_EQ(cEval::knightmobmin, -16);
    EXPECT_EQ(cEval::knightmobmax, 32);
}

TEST_F(TesterFiles, RegressSearchesEveryPosition) {
    const KnightWeights restore;
    const std::string a = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    const std::string b = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
    write("pos.fen", a + "\r\n" + b);
    int status = 1;
    const std::string out = run(RunRegress, {"-i", path("pos.fen"), "-o", path("r.csv")}, status);
    EXPECT_EQ(status, 0);
    // The lines are echoed as read, without their carriage return.
    EXPECT_EQ(out.find(a + "\n" + b + "\n\n MIN --> -64"), 0u) << out.substr(0, 300);
    // Two searches per setting, none with an elapsed-time line.
    EXPECT_EQ(occurrences(out, "\n MIN --> "), 16u);
    EXPECT_EQ(occurrences(out, "\n elapsed: "), 0u);

    const std::string csv = read("r.csv");
    const std::regex line(R"(\n\n NMob settings (,-?\d+){8},fh,(\d+),fhf,(\d+),([^,]+),%)");
    std::string rebuilt;
    std::size_t n = 0;
    for (std::sregex_iterator it(csv.begin(), csv.end(), line), end; it != end; ++it, ++n) {
        // Recovers each match's setting from its index: n 5 gives min -64+16*1 = -48 and step
        // 8*(1+1) = 16.
        const int min = -64 + 16 * static_cast<int>(n / 4), step = 8 * static_cast<int>(n % 4 + 1);
        const std::string text = it->str();
        EXPECT_EQ(text.substr(0, settings(min, step).size()), settings(min, step));
        const double fh = std::stod((*it)[2]), fhf = std::stod((*it)[3]);
        // Two positions were searched, so every setting counts at least one node.
        EXPECT_GT(fh + fhf, 0);
        // The last column is fhf's share of fh plus fhf, in the stream's default format.
        EXPECT_EQ((*it)[4], fmt(percent(fhf, fh + fhf)));
        rebuilt += text;
    }
    EXPECT_EQ(n, 16u);
    // The matches rebuilt in order equal the whole file, so nothing stands between or after the
    // sixteen lines.
    EXPECT_EQ(rebuilt, csv);
}

} // namespace
