// xboard result claims: mates for both colours and stalemate stop the engine's turn; repetition, the
// fifty-move rule and dead material are claimed at every turn and the engine plays on; positions that
// can still be won are not claimed.
#include <gtest/gtest.h>

#include "protocol/xboard_helpers.h"

namespace {
using namespace xb;

const std::string WhiteMates = "1-0 {white mates (claimed by Kestrum)}";
const std::string BlackMates = "0-1 {black mates (claimed by Kestrum)}";
const std::string Stalemate = "1/2-1/2 {stalemate (claimed by Kestrum)}";
const std::string Material = "1/2-1/2 {insufficient material(claimed by Kestrum)}";
const std::string Fifty = "1/2-1/2 {fifty move rule (claimed by Kestrum)}";
const std::string Repetition = "1/2-1/2 {3-fold repetition (claimed by Kestrum)}";

// A pattern that matches the claim line and nothing else.
std::string exactly(const std::string& text) {
    std::string pattern = "^";
    for (char c : text) {
        if (c == '{' || c == '}' || c == '(' || c == ')') pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

TEST(XboardClaims, NoLegalMoveIsClaimedAndNothingIsSearched) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", WhiteMates},
        {"6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", BlackMates},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", Stalemate},
        {"8/8/8/8/8/5k2/5p2/5K2 w - - 0 1", Stalemate},
    };
    cXboard e("tablehash 16\nlog on\n");
    for (const auto& [fen, claim] : cases) {
        SCOPED_TRACE(fen);
        e.send("force");
        e.send("setboard " + fen);
        const std::size_t at = e.mark();
        e.send("go");
        e.sync();
        e.send("go"); // the claim comes again on every pass of the loop
        e.sync();
        EXPECT_GE(count(e.since(at), "\n" + claim + "\n"), 2) << e.since(at);
        EXPECT_EQ(e.since(at).find("move"), std::string::npos);
        EXPECT_FALSE(std::regex_search(e.since(at), std::regex(ThinkingLine, std::regex::multiline)));
    }
    // The log gets the claims too, with a trailing blank.
    e.send("quit");
    EXPECT_TRUE(e.s.expect_exit(0, Wait));
    EXPECT_GE(count(e.log(), WhiteMates + " \n"), 2);
}

TEST(XboardClaims, MateByTheEnginesMoveIsClaimedAfterIt) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", WhiteMates},
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", BlackMates},
    };
    for (const auto& [fen, mate, claim] : cases) {
        SCOPED_TRACE(fen);
        cXboard e;
        e.send("force");
        e.send("setboard " + fen);
        e.send("go");
        EXPECT_EQ(e.move(), mate);
        e.expect("^pondermove");
        e.expect(exactly(claim));
    }
}

TEST(XboardClaims, DrawsAreClaimedAndPlayGoesOn) {
    struct Case {
        std::string name;
        std::vector<std::string> lines; // what sets the game up; the engine is then to move
        std::string claim;              // empty: no draw claim at all
        int before = 0, after = 0;      // claims before and after the engine's move; -1: either
    };
    const std::vector<std::string> shuffle = {"usermove g1f3", "usermove g8f6", "usermove f3g1",
                                              "usermove f6g8"};
    std::vector<std::string> twice = {"new", "force"}, thrice = {"new", "force"};
    for (int i = 0; i < 8; ++i) {
        if (i < 4) twice.push_back(shuffle[static_cast<std::size_t>(i)]);
        thrice.push_back(shuffle[static_cast<std::size_t>(i % 4)]);
    }
    twice.push_back("go");
    thrice.push_back("go");
    auto set = [](const std::string& fen) {
        return std::vector<std::string>{"force", "setboard " + fen, "go"};
    };
    const std::vector<Case> cases = {
        {"third occurrence", thrice, Repetition, 1, -1},
        {"second occurrence", twice, ""},
        {"101 plies", {"new", "setboard 4k3/8/8/8/8/8/R7/4K3 w - - 100 80", "usermove a2a3"}, Fifty, 1, 1},
        {"100 plies", set("4k3/8/8/8/8/8/R7/4K3 b - - 100 80"), Fifty, 0, 1},
        {"K v K", set("8/8/4k3/8/8/3K4/8/8 w - - 0 1"), Material, 1, 1},
        {"KN v K", set("8/8/4k3/8/8/3K4/8/6N1 w - - 0 1"), Material, 1, 1},
        {"K v KB", set("8/8/4k3/8/8/3K4/8/5b2 w - - 0 1"), Material, 1, 1},
        {"KB v KB, one colour", set("2b5/8/4k3/8/8/3K4/8/5B2 w - - 0 1"), Material, 1, 1},
        {"KBB v K, one colour", set("8/8/4k3/8/8/3B4/1K6/5B2 w - - 0 1"), Material, 1, 1},
        {"KB v KB, both colours", set("3b4/8/4k3/8/8/3K4/8/5B2 w - - 0 1"), ""},
        {"KNN v K", set("8/8/4k3/8/8/3K4/8/5NN1 w - - 0 1"), ""},
        {"KBN v K", set("8/8/4k3/8/8/3K4/8/5BN1 w - - 0 1"), ""},
        {"KN v KN", set("3n4/8/4k3/8/8/3K4/8/5N2 w - - 0 1"), ""},
        {"KB v KN", set("3n4/8/4k3/8/8/3K4/8/5B2 w - - 0 1"), ""},
        {"KP v K", set("8/8/4k3/8/8/3K4/4P3/8 w - - 0 1"), ""},
        {"KR v K", set("8/8/4k3/8/8/3K4/8/7R w - - 0 1"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cXboard e;
        const std::size_t at = e.mark();
        for (const std::string& line : c.lines)
            e.send(line);
        e.move(); // claims 1 to 3 do not end the game
        e.sync();
        const std::string out = e.since(at);
        const std::size_t moveat = out.find("\nmove ");
        ASSERT_NE(moveat, std::string::npos);
        if (c.claim.empty()) {
            EXPECT_EQ(out.find("1/2-1/2"), std::string::npos) << out;
            continue;
        }
        const int before = count(out.substr(0, moveat), "\n" + c.claim + "\n");
        const int after = count(out.substr(moveat), "\n" + c.claim + "\n");
        EXPECT_EQ(before, c.before) << out;
        if (c.after >= 0) {
            EXPECT_EQ(after, c.after) << out;
            EXPECT_EQ(count(out, "1/2-1/2"), before + after) << out; // no other claim
        }
    }
}

} // namespace
