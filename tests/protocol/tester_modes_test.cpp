// The test modes run as the program: their exit status, and the benchmark's node count over
// tests/data/bench.fen at a fixed depth, the behaviour signature of the search and the evaluation.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/buildvariant.h"
#include "protocol/session.h"

namespace {

struct ModeRun {
    cSession session;
    std::string out;
    ModeRun(const std::vector<std::string>& args, int status, int timeout_ms = cSession::DefaultTimeoutMs,
            const std::vector<std::pair<std::string, std::string>>& files = {}) {
        for (const auto& [name, text] : files)
            session.writefile(name, text);
        if (!session.start(args)) return;
        session.closeinput();
        out = session.readall(timeout_ms);
        session.expect_exit(status, timeout_ms);
    }
};

TEST(TesterModes, ExitStatus) {
    const std::string pos = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {{"-bench", "-i", "missing.fen", "-o", "b.csv"}, 1, "\n file not found"},
        {{"-regress", "-i", "missing.fen", "-o", "r.csv"}, 1, "\n file not found"},
        {{"-epd", "-i", "pos.fen", "-o", "pos.fen"}, 1, "\n ERROR - result file is the input file <pos.fen>"},
        {{"-epd", "-t", "3", "-d", "2"}, 1, "\n ERROR - both time and depth set exiting"},
        {{"-bench", "-t", "-1"}, 1, "\n ERROR - negative time <-1>"},
        {{"-mirror", "-i", "pos.fen"}, 0, "\n Mirror Eval Test Complete \n"},
        {{"-bench", "-i", "pos.fen", "-o", "b.csv", "-d", "3"}, 0, "\n Benchmark Test Complete \n"},
        // The last mode switch wins.
        {{"-bench", "-mirror", "-i", "pos.fen"}, 0, "\n Mirror Eval Test Complete \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        ModeRun r(c.args, c.status, cSession::DefaultTimeoutMs, {{"pos.fen", pos}});
        EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
    }
}

// The benchmark's exact total node count, from the line it prints last; -1 without that line.
double exactnodes(const std::string& out) {
    const std::string head = "\n exact total nodes = ";
    const std::size_t at = out.rfind(head);
    if (at == std::string::npos) return -1;
    return std::stod(out.substr(at + head.size()));
}

// Keep in step with SIGNATURE_DEPTH in the Makefile. A change that alters the search or the
// evaluation changes these counts: update them in the same commit and say so in its message.
constexpr int SignatureDepth = 7;
constexpr double SignatureNodes = 13977426;
// The Windows build starts with a 64 MB table instead of 16 MB, which changes the count: its
// signature is the Linux run with "tablehash 64", checked on Linux too.
constexpr double Signature64MbNodes = 13875486;

TEST(TesterModes, BenchSignature) {
#if defined(__SANITIZE_ADDRESS__)
    // The instrumented build is too slow for the full depth: a shallow run of the same file.
    const int depth = 2;
#else
    const int depth = SignatureDepth;
#endif
    struct Case {
        std::string ini;
        double nodes;
    };
    std::vector<Case> cases = {{"", WindowsBuild ? Signature64MbNodes : SignatureNodes}};
    if (IniHasTableSize && depth == SignatureDepth) cases.push_back({"tablehash 64\n", Signature64MbNodes});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        ModeRun r({"-bench", "-i", std::string(KESTRUM_TESTDATA) + "/bench.fen", "-o", "sig.csv", "-d",
                   std::to_string(depth)},
                  0, 300000, {{"kestrum.ini", c.ini}});
        EXPECT_NE(r.out.find("\n num positions = 33\n"), std::string::npos) << r.out;
        const double nodes = exactnodes(r.out);
        EXPECT_GT(nodes, 0) << r.out;
        // The same total as the benchmark's, which it shows rounded.
        std::ostringstream shown;
        shown << "\n total nodes = " << nodes << "\n";
        EXPECT_NE(r.out.find(shown.str()), std::string::npos) << shown.str();
        if (depth == SignatureDepth) {
            EXPECT_EQ(nodes, c.nodes);
        }
    }
}

} // namespace
