// The standard-input reader, driven by putting a temporary file or a pipe on descriptor 0.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "emulator.h"
#include "platform/stdinput.h"
#include "stdin_fd.h"

namespace {

class StdinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ::dup(0);
        ASSERT_GE(saved_, 0);
        stdin_reset();
    }
    void TearDown() override {
        if (writer_ >= 0) ::close(writer_);
        ::dup2(saved_, 0);
        ::close(saved_);
        stdin_reset();
        std::error_code ignored;
        for (const std::filesystem::path& file : files_)
            std::filesystem::remove(file, ignored);
    }

    // Standard input becomes a file holding exactly `data`.
    void feed(const std::string& data) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        files_.push_back(
            std::filesystem::temp_directory_path() /
            ("kestrum-stdin-" + std::string(info->name()) + "-" + std::to_string(files_.size())));
        std::ofstream(files_.back(), std::ios::binary | std::ios::trunc) << data;
        int fd = fd_open_read(files_.back().string());
        ASSERT_GE(fd, 0);
        ASSERT_GE(::dup2(fd, 0), 0);
        ::close(fd);
    }

    // Standard input becomes the read end of a pipe; its write end stays open in writer_.
    void feed_pipe() {
        int p[2];
        ASSERT_EQ(fd_pipe(p), 0);
        ASSERT_GE(::dup2(p[0], 0), 0);
        ::close(p[0]);
        if (writer_ >= 0) ::close(writer_);
        writer_ = p[1];
    }
    void put(const std::string& data) {
        ASSERT_EQ(::write(writer_, data.data(), static_cast<unsigned>(data.size())),
                  static_cast<int>(data.size()));
    }
    void close_writer() {
        ::close(writer_);
        writer_ = -1;
    }

    std::vector<std::string> all_lines(std::size_t maxlen) {
        std::vector<std::string> lines;
        std::string line;
        while (stdin_readline(line, maxlen))
            lines.push_back(line);
        EXPECT_TRUE(line.empty());
        return lines;
    }

    int saved_ = -1;
    int writer_ = -1;
    std::vector<std::filesystem::path> files_;
};

TEST_F(StdinTest, ReadlineSplitsAtLineFeedsOnly) {
    struct Case {
        std::string input;
        std::size_t maxlen;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"one\ntwo\n", 100, {"one", "two"}},
        {"one\ntwo", 100, {"one", "two"}},
        {"a b\r\nc\r\n", 100, {"a b\r", "c\r"}},
        {"\n\nx\n", 100, {"", "", "x"}},
        {"", 100, {}},
        {"abcdefgh\nz\n", 3, {"abc", "def", "gh", "z"}},
        {"abcdef\nz\n", 3, {"abc", "def", "z"}},
        {"abcdef", 3, {"abc", "def"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input) + " maxlen " + std::to_string(c.maxlen));
        stdin_reset();
        feed(c.input);
        EXPECT_EQ(all_lines(c.maxlen), c.lines);
        EXPECT_TRUE(stdin_eof());
        EXPECT_NE(bioskey(), 0);
    }
}

TEST_F(StdinTest, LongLineComesInPiecesAndNothingIsLost) {
    std::string longline;
    for (int i = 0; i < 70000; ++i)
        longline.push_back(static_cast<char>('a' + i % 26));
    feed(longline + "\nafter\n");
    std::string line;
    ASSERT_TRUE(stdin_readline(line, 65534));
    EXPECT_EQ(line, longline.substr(0, 65534));
    ASSERT_TRUE(stdin_readline(line, 65534));
    EXPECT_EQ(line, longline.substr(65534));
    ASSERT_TRUE(stdin_readline(line, 65534));
    EXPECT_EQ(line, "after");
    EXPECT_FALSE(stdin_readline(line, 65534));
}

TEST_F(StdinTest, WordsSkipWhitespaceAcrossLinesAndLeaveTheRestOfTheLine) {
    feed("  uci isready\n\n\t xboard\r\n" + std::string(1000, 'w') + " quit");
    std::string word, line;
    ASSERT_TRUE(stdin_readword(word, 511));
    EXPECT_EQ(word, "uci");
    ASSERT_TRUE(stdin_readline(line, 100));
    EXPECT_EQ(line, " isready");
    ASSERT_TRUE(stdin_readword(word, 511));
    EXPECT_EQ(word, "xboard");
    ASSERT_TRUE(stdin_readword(word, 511));
    EXPECT_EQ(word, std::string(511, 'w'));
    ASSERT_TRUE(stdin_readword(word, 511));
    EXPECT_EQ(word, "quit");
    EXPECT_FALSE(stdin_readword(word, 511));
    EXPECT_TRUE(word.empty());
    EXPECT_TRUE(stdin_eof());
}

TEST_F(StdinTest, ReadUintLeavesInputReadable) {
    struct Case {
        std::string input;
        bool ok;
        std::uint64_t value;
        std::string rest; // the line read after the number
    };
    const std::vector<Case> cases = {
        {"4\n", true, 4, ""},
        {" \t 42 rest\n", true, 42, " rest"},
        {"abc\n", false, 0, "abc"},
        {"-3\n", false, 0, "-3"},
        {"\n", false, 0, ""},
        {"18446744073709551615x\n", true, std::numeric_limits<std::uint64_t>::max(), "x"},
        {"99999999999999999999999\n", true, std::numeric_limits<std::uint64_t>::max(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        stdin_reset();
        feed(c.input + "next\n");
        std::uint64_t value = 77;
        EXPECT_EQ(stdin_readuint(value), c.ok);
        EXPECT_EQ(value, c.value);
        std::string line;
        ASSERT_TRUE(stdin_readline(line, 100));
        EXPECT_EQ(line, c.rest);
        ASSERT_TRUE(stdin_readline(line, 100));
        EXPECT_EQ(line, "next");
    }
    stdin_reset();
    feed("");
    std::uint64_t value = 77;
    EXPECT_FALSE(stdin_readuint(value));
    EXPECT_EQ(value, 0u);
}

TEST_F(StdinTest, BioskeySeesBufferedDataAndThePipe) {
    feed_pipe();
    EXPECT_EQ(bioskey(), 0);
    put("first\nsecond\n");
    EXPECT_NE(bioskey(), 0);
    std::string line;
    ASSERT_TRUE(stdin_readline(line, 100));
    EXPECT_EQ(line, "first");
    // The pipe is empty now, but "second" waits in the reader's buffer.
    EXPECT_NE(bioskey(), 0);
    ASSERT_TRUE(stdin_readline(line, 100));
    EXPECT_EQ(line, "second");
    EXPECT_EQ(bioskey(), 0);
    EXPECT_FALSE(stdin_eof());
    put("par");
    EXPECT_NE(bioskey(), 0);
    put("tial");
    close_writer();
    EXPECT_NE(bioskey(), 0);
    ASSERT_TRUE(stdin_readline(line, 100));
    EXPECT_EQ(line, "partial");
    // End of input counts as waiting, and reading there finds nothing, again and again.
    EXPECT_NE(bioskey(), 0);
    EXPECT_FALSE(stdin_readline(line, 100));
    EXPECT_TRUE(stdin_eof());
    EXPECT_NE(bioskey(), 0);
    EXPECT_FALSE(stdin_readline(line, 100));
}

TEST_F(StdinTest, BioskeyLooksAtTheInputPutInPlaceAfterAReset) {
    // The poll keeps its view of standard input from its first call until stdin_reset: a stale view
    // would look at the replaced (closed) input, find it broken and report input waiting.
    feed_pipe();
    EXPECT_EQ(bioskey(), 0);
    feed_pipe();
    stdin_reset();
    EXPECT_EQ(bioskey(), 0);
    put("line\n");
    EXPECT_NE(bioskey(), 0);
    std::string line;
    ASSERT_TRUE(stdin_readline(line, 100));
    EXPECT_EQ(line, "line");
    EXPECT_EQ(bioskey(), 0);
}

TEST_F(StdinTest, ClosedDescriptorIsEndOfInput) {
    ::close(0);
    std::string line;
    EXPECT_NE(bioskey(), 0);
    EXPECT_FALSE(stdin_readline(line, 100));
    EXPECT_TRUE(stdin_eof());
}

// POSIX only: a signal that interrupts a blocked read(2) has no counterpart on Windows.
#ifndef _WIN32
void on_signal(int) {}

TEST_F(StdinTest, InterruptedReadGoesOn) {
    // Under qemu's user-mode emulator a signal from a second thread into the blocked read leaves the
    // threads confused (joining the writer then fails with a deadlock error): that tests the emulator.
    if (Emulated) GTEST_SKIP() << "a signal into a blocked read is not emulated faithfully";
    // A handler installed without SA_RESTART makes a blocked read(2) fail with EINTR.
    struct sigaction act {
    }, old{};
    act.sa_handler = on_signal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;
    ASSERT_EQ(::sigaction(SIGUSR1, &act, &old), 0);
    feed_pipe();
    pthread_t reader = ::pthread_self();
    int fd = writer_;
    std::thread writer([reader, fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        (void)!::write(fd, "late\n", 5);
    });
    std::string line;
    bool ok = stdin_readline(line, 100);
    writer.join();
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(line, "late");
}
#endif

} // namespace
