// The evaluation mirror test: every position evaluated as it stands and with colours swapped; a
// difference is reported and the user asked whether to go on.
#include <iostream>
#include <limits>

#include "board/fen.h"
#include "platform/stdinput.h"
#include "tester/tester.h"

namespace {
// The answer at the prompt, read as a whole number as far as its digits go. False when none can be
// read: at the end of input, or when the word is no number (or too large for one).
bool readanswer(int& answer) {
    std::string word;
    if (!stdin_readword(word, 64) || word.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (word[i] == '-' || word[i] == '+') negative = word[i++] == '-';
    if (i >= word.size() || word[i] < '0' || word[i] > '9') return false;
    long long value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        if (value > std::numeric_limits<int>::max()) return false;
    }
    answer = static_cast<int>(negative ? -value : value);
    return true;
}
} // namespace

int cTester::evalmirror() {
    if (!openinput()) return 1;
    // Once no answer could be read, every later prompt goes on at once.
    bool answersfailed = false;
    std::string line;
    for (unsigned long long n = 0; nextline(line); ++n) {
        if (n % 10000 == 0) std::cout << "\n ---> " << n;
        // A rejected line leaves the previous (mirrored) position: nothing to compare.
        if (!setposition(line)) continue;
        const int ev1 = searcher.evaluator.eval(searcher.board, searcher.material, searcher.pawntable);
        mirrorboard(searcher.board, searcher.material, searcher.history);
        const int ev2 = searcher.evaluator.eval(searcher.board, searcher.material, searcher.pawntable);
        if (ev1 == ev2) continue;
        std::cout << "\n fail !! ev1: " << ev1 << " ev2: " << ev2;
        std::cout << "\nPosition epd  " << line << std::endl;
        std::cout << "\n position number " << n;
        std::cout << "\n Enter 1 to quit, any number to go on... -->" << std::flush;
        int answer = 0;
        if (!answersfailed && !readanswer(answer)) answersfailed = true;
        if (!answersfailed && answer == 1) break;
    }
    inputstream.close();
    std::cout << "\n Mirror Eval Test Complete " << std::endl;
    return 0;
}
