// The book maker's option words, their quirks and the messages of a run, in their order.
#include "bookmake_helpers.h"

using namespace bookmaketest;

class BookmakeOptions : public BookmakeDir {};

TEST_F(BookmakeOptions, RunMessagesInTheirOrder) {
    writefile("games.pgn", "");
    const struct {
        std::vector<std::string> words;
        std::string output;
    } cases[] = {
        {{"-bookmake", "-p", "games.pgn", "-o", "book.bin"},
         "\n Welcome to Kestrum bookmaker... !! :) \npgn data: games.pgn\noutput file: book.bin"
         "\nsetting count 0\nsetting depth 28\n found 0 entries "},
        // Without -o the output is default.bin; "-d" and "-c" in last place have no value.
        {{"-p", "games.pgn", "-c", "3", "-d"},
         "\n Welcome to Kestrum bookmaker... !! :) \npgn data: games.pgn\noutput file: default.bin"
         "\nsetting count 3\nsetting depth 20\n found 0 entries "},
        {{"-p", "games.pgn", "-d", "7", "-c"},
         "\n Welcome to Kestrum bookmaker... !! :) \npgn data: games.pgn\noutput file: default.bin"
         "\nsetting count 1\nsetting depth 7\n found 0 entries "},
        // The value after -o is examined as a word too: it names the output and switches appending on.
        {{"-p", "games.pgn", "-o", "-a"},
         "\n seen add to book option \n Welcome to Kestrum bookmaker... !! :) "
         "\n adding to book option file  but no existing option set \npgn data: games.pgn"
         "\noutput file: -a (append to existing)\nsetting count 0\nsetting depth 28"
         "\nno current book -> -a\n\n found 0 entries "},
        // In append mode the output is always the existing book.
        {{"-e", "old.bin", "-p", "games.pgn", "-o", "new.bin", "-a"},
         "\n seen existing book option old.bin\n seen add to book option "
         "\n Welcome to Kestrum bookmaker... !! :) \n adding to book option file old.bin\npgn data: games.pgn"
         "\noutput file: old.bin (append to existing)\nsetting count 0\nsetting depth 28"
         "\nno current book -> old.bin\n\n found 0 entries "},
        // -e without -a names no output.
        {{"-p", "games.pgn", "-e", "old.bin"},
         "\n seen existing book option old.bin\n Welcome to Kestrum bookmaker... !! :) \npgn data: games.pgn"
         "\noutput file: default.bin\nsetting count 0\nsetting depth 28\n found 0 entries "},
        // A missing PGN file is a failure.
        {{"-p", "missing.pgn", "-o", "book.bin"},
         "\n Welcome to Kestrum bookmaker... !! :) \npgn data: missing.pgn\noutput file: book.bin"
         "\nsetting count 0\nsetting depth 28\nNo missing.pgn found !!"},
        {{},
         "\n Welcome to Kestrum bookmaker... !! :) \npgn data: nofile.pgn\noutput file: default.bin"
         "\nsetting count 0\nsetting depth 28\nNo nofile.pgn found !!"},
    };
    for (const auto& c : cases) {
        const sRun run = runmaker(c.words);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.status, run.output.find("found !!") == std::string::npos ? 0 : 1) << run.output;
    }
    // An empty working book touches no file.
    for (const char* name : {"book.bin", "default.bin", "old.bin", "new.bin", "-a"})
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

TEST_F(BookmakeOptions, DepthAndCountAreClampedAndReadAsLeadingIntegers) {
    writefile("games.pgn", "");
    const struct {
        std::vector<std::string> values;
        const char* settings;
    } cases[] = {
        {{"-d", "0"}, "\nsetting count 0\nsetting depth 28"},
        {{"-d", "-3"}, "\nsetting count 0\nsetting depth 28"},
        {{"-d", "49"}, "\nsetting count 0\nsetting depth 48"},
        {{"-d", "12plies"}, "\nsetting count 0\nsetting depth 12"},
        {{"-d", "deep"}, "\nsetting count 0\nsetting depth 28"},
        {{"-d", "99999999999"}, "\nsetting count 0\nsetting depth 28"},
        {{"-c", "-7"}, "\nsetting count 0\nsetting depth 28"},
        {{"-c", "+5"}, "\nsetting count 5\nsetting depth 28"},
        {{"-c", "4", "-c", "2"}, "\nsetting count 2\nsetting depth 28"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"-p", "games.pgn"};
        words.insert(words.end(), c.values.begin(), c.values.end());
        const sRun run = runmaker(words);
        EXPECT_NE(run.output.find(std::string(c.settings) + "\n found 0 entries "), std::string::npos)
            << c.values[1] << run.output;
    }
}
