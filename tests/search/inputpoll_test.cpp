// The input poll of a running search, with standard input replaced by a pipe the test writes to.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "board/legal.h"
#include "platform/stdinput.h"
#include "searchsetup.h"
#include "stdin_fd.h"

namespace {
// Puts the read end of a fresh pipe on descriptor 0 for the life of the object.
class StdinPipe {
  public:
    // Keeps a copy of descriptor 0 in saved for the destructor. It then puts the pipe's read end
    // on 0 and closes the extra copy, so descriptor 0 holds the only read end; fds[1] stays open
    // for send.
    StdinPipe() {
        saved = ::dup(0);
        EXPECT_EQ(fd_pipe(fds), 0);
        ::dup2(fds[0], 0);
        ::close(fds[0]);
        // Each change of descriptor 0 is followed by stdin_reset, here and in the destructor.
        stdin_reset();
    }
    // The write end is closed before descriptor 0 is put back, so the pipe is gone once the
    // destructor ends.
    ~StdinPipe() {
        closewriter();
        ::dup2(saved, 0);
        ::close(saved);
        stdin_reset();
    }
    StdinPipe(const StdinPipe&) = delete;
    StdinPipe& operator=(const StdinPipe&) = delete;

    // write may take only part of the text, so the loop goes on from done. A zero or failing write
    // ends send through ASSERT_GT, leaving the rest unsent.
    void send(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }
    // Can be called twice: the -1 marks the end as closed, so the destructor's call does nothing
    // after a test has closed it. Once the writer is closed, a reader of the pipe meets end of
    // input after the bytes already sent.
    void closewriter() {
        if (fds[1] >= 0) ::close(fds[1]);
        fds[1] = -1;
    }

  private:
    // fds[0] is the read end, closed once it is on descriptor 0; fds[1] is the write end, or -1
    // when closed.
    int fds[2] = {-1, -1};
    int saved = -1;
};

// Reads straight from the input layer, not through the searcher, to show what a poll left behind.
std::string nextline() {
    std::string line;
    stdin_readline(line, 1000);
    return line;
}

// noinput is set false so that checkinput reads standard input at all, and the depth limit of
// MaxPly keeps depth from ending the search.
std::unique_ptr<cSearcher> polling(const std::string& fen) {
    auto s = searcherat(fen, 48);
    s->clock.setdepthlimit(MaxPly, false);
    s->noinput = false;
    return s;
}

// Only the first line is taken; the second stays in the input for the next reader.
TEST(InputPoll, AnyLineStopsAndStaysPending) {
    StdinPipe in;
    auto s = polling(startfen);
    in.send("stop\nisready\n");
    EXPECT_EQ(s->checkinput(), 1);
    EXPECT_TRUE(s->commandpending);
    EXPECT_STREQ(s->inputline, "stop");
    EXPECT_EQ(nextline(), "isready");
    EXPECT_EQ(s->checkinput(), 0) << "nothing waits";
}

// takependingline leaves its argument alone when nothing is pending. It hands a pending line over
// once and clears commandpending.
TEST(InputPoll, PendingLineIsHandedOverOnce) {
    StdinPipe in;
    auto s = polling(startfen);
    std::string line = "old";
    EXPECT_FALSE(s->takependingline(line));
    EXPECT_EQ(line, "old");
    in.send("usermove e7e5\n");
    EXPECT_EQ(s->checkinput(), 1);
    EXPECT_TRUE(s->takependingline(line));
    EXPECT_EQ(line, "usermove e7e5");
    EXPECT_FALSE(s->commandpending);
    EXPECT_FALSE(s->takependingline(line));
}

// In UCI mode isready is answered on the report's stream, not on standard output. checkinput
// returns 0, so the search is not stopped.
TEST(InputPoll, ReadinessIsAnsweredThroughTheReportAndTheSearchGoesOn) {
    StdinPipe in;
    auto s = polling(startfen);
    s->ucimode = true;
    std::ostringstream report;
    s->report = cReport(&report);
    in.send("isready\n");
    StdoutCapture out;
    EXPECT_EQ(s->checkinput(), 0);
    EXPECT_EQ(report.str(), "readyok\n");
    EXPECT_EQ(out.text(), "");
    EXPECT_FALSE(s->commandpending);
}

TEST(InputPoll, PonderHitBudgetsFromTheRootSideAndTakesItsLineEnd) {
    StdinPipe in;
    auto s = polling(startfen);
    s->clock.setmovetime(6000, cW); // 6000 / 30 = 200 ms
    s->clock.setmovetime(90000, cB);
    s->searchmode = SearchPonder;
    s->rootside = cW;
    s->board.side = cB; // the poll happens at a node where Black moves
    in.send("xyz ponderhit\n");
    EXPECT_EQ(s->checkinput(), 0);
    // The budget is taken from White, the root side, not from Black to move at the node. The line
    // holds more than the word, yet it still counts and stays pending.
    EXPECT_EQ(s->searchmode, static_cast<unsigned>(SearchNormal));
    EXPECT_EQ(s->clock.alloctime, 200);
    EXPECT_TRUE(s->commandpending);
    EXPECT_STREQ(s->inputline, "xyz ponderhit");
    // The line end went with the line: the next poll finds nothing and the search goes on.
    EXPECT_EQ(s->checkinput(), 0);
}

// End of input is treated like a line: the search stops and the pending line is empty.
TEST(InputPoll, EndOfInputStopsWithAnEmptyLine) {
    StdinPipe in;
    auto s = polling(startfen);
    in.closewriter();
    EXPECT_EQ(s->checkinput(), 1);
    EXPECT_TRUE(s->commandpending);
    EXPECT_STREQ(s->inputline, "");
}

// With noinput set, checkinput reads nothing and the line stays in the pipe.
TEST(InputPoll, NoInputLeavesTheLineUnread) {
    StdinPipe in;
    auto s = polling(startfen);
    s->noinput = true;
    in.send("stop\n");
    EXPECT_EQ(s->checkinput(), 0);
    EXPECT_FALSE(s->commandpending);
    EXPECT_EQ(nextline(), "stop");
}

TEST(InputPoll, LongLineIsCutAndTheRestStays) {
    StdinPipe in;
    auto s = polling(startfen);
    const std::string longline(MaxInputLine + 10, 'a');
    // The write runs on its own thread, so the test can read while the long line is still being
    // written.
    std::thread writer([&] { in.send(longline + "\nnext\n"); });
    // Waits until bioskey reports input, so the poll does not meet an empty pipe.
    while (bioskey() == 0)
        std::this_thread::yield();
    EXPECT_EQ(s->checkinput(), 1);
    // inputline keeps MaxInputLine characters; the ten left over come back as a line of their own.
    EXPECT_EQ(std::string(s->inputline).size(), MaxInputLine);
    EXPECT_EQ(nextline(), std::string(10, 'a'));
    writer.join();
    EXPECT_EQ(nextline(), "next");
}

// Generous move times on both sides mean only the waiting quit can stop this search.
TEST(InputPoll, ALineWaitingAtTheStartStopsTheFirstIterationAndAMoveIsStillGiven) {
    StdinPipe in;
    auto s = polling(startfen);
    s->clock.setmovetime(300000, cW);
    s->clock.setmovetime(300000, cB);
    in.send("quit\n");
    ReportCapture out(*s);
    s->compute();
    EXPECT_EQ(s->stopsearch, 1u);
    EXPECT_EQ(s->searchdepth, 1u);
    // The root's first poll stopped it before any move was searched: the first legal move answers.
    EXPECT_EQ(s->nodes + s->qnodes, 0u);
    EXPECT_EQ(s->bestmove, firstlegalmove(s->board, s->material, s->history, s->movelist));
    EXPECT_EQ(out.text().find("info "), std::string::npos) << out.text();
    EXPECT_TRUE(s->commandpending);
    EXPECT_STREQ(s->inputline, "quit");
}

TEST(InputPoll, ALineWithANulByteIsHandedOverWhole) {
    StdinPipe in;
    auto s = polling(startfen);
    // 19 bytes, with a NUL after "e2e4"; only the line end is dropped, and the NUL does not cut
    // the line short.
    in.send(std::string("usermove e2e4\0junk\n", 19));
    EXPECT_EQ(s->checkinput(), 1);
    std::string line;
    ASSERT_TRUE(s->takependingline(line));
    EXPECT_EQ(line, std::string("usermove e2e4\0junk", 18));
}

// The ponderhit line waits before compute starts, and the budget of 6000 / 30 is set when it is
// read.
TEST(InputPoll, PonderSearchTurnsIntoATimedSearch) {
    StdinPipe in;
    auto s = polling(startfen);
    s->clock.setmovetime(6000, cW);
    s->searchmode = SearchPonder;
    in.send("ponderhit\n");
    s->report = cReport::quiet();
    s->compute();
    EXPECT_EQ(s->searchmode, static_cast<unsigned>(SearchNormal));
    EXPECT_EQ(s->clock.alloctime, 200);
    EXPECT_EQ(s->stopsearch, 1u);
    // It searched until its new budget was spent, counted from the ponder hit.
    EXPECT_GT(s->clock.time_elapsed(), 200);
    EXPECT_NE(s->bestmove, NullMove);
}
} // namespace
