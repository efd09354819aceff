/*
 * Tests the global logger (a cLog), the build stamp that names the log file, and the channel
 * helpers sayandlog, logonly, logwith and flushed. The LogDir fixture moves each test into its own
 * empty temporary directory, so a log file can be read back by name and counted. ChannelCapture
 * swaps the buffers of standard output and the logger's stream for counting string buffers, so
 * output can be checked without touching files. Because logger is shared by all tests, both
 * helpers restore its on flag and stream state when they finish.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "board/log.h"
#include "platform/buildstamp.h"
#include "position_helpers.h"

namespace fs = std::filesystem;

namespace {
// Runs each test in a fresh empty directory, so log files land there and nowhere else.
class LogDir : public ::testing::Test {
  protected:
    // Saves the working directory and creates a new directory named after the test plus a random
    // number, then makes it current so a relative log name lands inside it.
    void SetUp() override {
        home = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("kestrum-" + std::string(info->name()) + "-" + std::to_string(std::random_device{}()));
        ASSERT_TRUE(fs::create_directory(dir));
        fs::current_path(dir);
    }
    // logger outlives each test, so it is switched off, its file is closed and its error flags are
    // cleared before the next test. The working directory is restored before the test directory is
    // removed.
    void TearDown() override {
        logger.on = false;
        if (logger.stream.is_open()) logger.stream.close();
        logger.stream.clear();
        fs::current_path(home);
        fs::remove_all(dir);
    }
    std::size_t files() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator{}); }
    // The log file takes its name from the build date, so runs of the same build share one file.
    static std::string logname() { return std::string(builddate()) + ".log"; }
    static std::string banner() {
        return "\n***New Log Started " + std::string(builddate()) + " " + buildtime() + "***\n";
    }
    std::string contents() const {
        std::ifstream in(dir / logname());
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path home, dir;
};
} // namespace

// A log that is off opens no file on init, and board logging through the global logger writes
// nothing while it is off.
TEST_F(LogDir, OffCreatesNoFile) {
    cLog log;
    EXPECT_FALSE(log.on);
    EXPECT_FALSE(log.stream.is_open());
    log.init();
    EXPECT_FALSE(log.stream.is_open());
    // Work that logs when the log is on writes nothing while it is off.
    ASSERT_FALSE(logger.on);
    Position p(startfen);
    p.board.logboard();
    EXPECT_EQ(files(), 0u);
}

// The earlier content survives, so init appends; a second init on an open stream writes no second
// banner.
TEST_F(LogDir, OnAppendsOneBannerNamedAfterTheBuildDate) {
    {
        std::ofstream earlier(dir / logname());
        earlier << "earlier run";
    }
    cLog log;
    log.on = true;
    log.init();
    ASSERT_TRUE(log.stream.is_open());
    log.init(); // already open: no second banner
    log.stream << "line";
    log.stream.flush();
    EXPECT_EQ(contents(), "earlier run" + banner() + "line");
    EXPECT_EQ(files(), 1u);
    log.close();
    EXPECT_FALSE(log.stream.is_open());
}

// Checks only the shape of the stamps: 11 characters with spaces at 3 and 6, and 8 characters with
// colons at 2 and 5.
TEST_F(LogDir, BuildStampShapes) {
    const std::string date = builddate(), time = buildtime();
    ASSERT_EQ(date.size(), 11u);
    EXPECT_EQ(date[3], ' ');
    EXPECT_EQ(date[6], ' ');
    ASSERT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
}

// Reading a FEN logs the text, and logboard writes the same bytes printboard prints.
TEST_F(LogDir, FenReaderAndBoardWriteToTheLogWhenOn) {
    logger.on = true;
    logger.init();
    ASSERT_TRUE(logger.stream.is_open());
    Position p;
    ASSERT_TRUE(p.set(startfen));
    logger.stream.flush();
    EXPECT_EQ(contents(), banner() + " setting position fen : \n" + startfen + "\n");

    const std::string printed = captured([&] { p.board.printboard(); });
    p.board.logboard();
    logger.stream.flush();
    EXPECT_EQ(contents(), banner() + " setting position fen : \n" + startfen + "\n" + printed);
}

namespace {
// A text buffer that counts the flushes it is asked for.
class CountingBuffer : public std::stringbuf {
  public:
    int flushes = 0;

  protected:
    // Each flush request on a stream reaches its buffer's sync, so counting calls here counts
    // flushes.
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

// Points standard output and the log at counting buffers for the life of the object.
class ChannelCapture {
  public:
    // out and log are declared before the saved pointers, so both buffers exist when they are
    // installed. The cast reaches the std::ios setter rdbuf(streambuf*), which a file stream's own
    // rdbuf() hides.
    explicit ChannelCapture(bool on)
        : savedout(std::cout.rdbuf(&out)), savedlog(static_cast<std::ostream&>(logger.stream).rdbuf(&log)),
          wason(logger.on) {
        logger.on = on;
    }
    // Restores the on flag and both original buffers, then clears any error flags the stream
    // picked up while the buffer was swapped.
    ~ChannelCapture() {
        logger.on = wason;
        std::cout.rdbuf(savedout);
        static_cast<std::ostream&>(logger.stream).rdbuf(savedlog);
        logger.stream.clear();
    }
    ChannelCapture(const ChannelCapture&) = delete;
    ChannelCapture& operator=(const ChannelCapture&) = delete;

    CountingBuffer out, log;

  private:
    std::streambuf* savedout;
    std::streambuf* savedlog;
    bool wason;
};

// sayandlog writes its arguments to standard output and, when on, to the log; logonly writes to
// the log only; logwith calls its function with the log stream only when on.
void writeall() {
    const std::string move = "e2e4";
    sayandlog("\nmove ", move, ' ', 12, " ", 2.5, "\n");
    logonly("parsed move ", move, "\n");
    logwith([&](std::ostream& out) { out << "book move " << move << "\n"; });
}
} // namespace

TEST(LogChannel, OffWritesNothingToTheLogAndStillPrints) {
    ChannelCapture c(false);
    bool called = false;
    writeall();
    logwith([&](std::ostream&) { called = true; });
    EXPECT_EQ(c.out.str(), "\nmove e2e4 12 2.5\n");
    EXPECT_EQ(c.log.str(), "");
    EXPECT_FALSE(called);
    // None of the helpers flushes unless flushed is passed.
    EXPECT_EQ(c.out.flushes + c.log.flushes, 0);
}

TEST(LogChannel, OnWritesThePrintedBytesToTheLogToo) {
    ChannelCapture c(true);
    writeall();
    EXPECT_EQ(c.out.str(), "\nmove e2e4 12 2.5\n");
    EXPECT_EQ(c.log.str(), "\nmove e2e4 12 2.5\nparsed move e2e4\nbook move e2e4\n");
    // Nothing is flushed unless asked for.
    EXPECT_EQ(c.out.flushes + c.log.flushes, 0);
}

// flushed flushes each stream the call wrote to: standard output once for sayandlog, and the log
// for both calls only while the log is on.
TEST(LogChannel, FlushedFlushesEachStreamItReaches) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "log on" : "log off");
        ChannelCapture c(on);
        sayandlog("line\n", flushed);
        EXPECT_EQ(c.out.flushes, 1);
        EXPECT_EQ(c.log.flushes, on ? 1 : 0);
        logonly("log only", flushed);
        EXPECT_EQ(c.out.flushes, 1);
        EXPECT_EQ(c.log.flushes, on ? 2 : 0);
        EXPECT_EQ(c.out.str(), "line\n");
        EXPECT_EQ(c.log.str(), on ? "line\nlog only" : "");
    }
}

TEST_F(LogDir, ChannelReachesTheLogFileAtOnceWhenFlushed) {
    logger.on = true;
    logger.init();
    ASSERT_TRUE(logger.stream.is_open());
    logonly("held back");
    // Unflushed text stays in the file buffer, so the file shows only the banner until a flushed
    // call writes both pieces.
    EXPECT_EQ(contents(), banner());
    logonly(" and written", flushed);
    EXPECT_EQ(contents(), banner() + "held back and written");
}
