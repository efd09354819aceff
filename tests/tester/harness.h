// Runs the test modes in this process on fixtures in a fresh directory, with standard input taken
// from a file and standard output captured.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "board/strutil.h"
#include "capture.h"
#include "engine/driver.h"
#include "platform/stdinput.h"
#include "stdin_fd.h"
#include "tester/tester.h"

// Descriptor 0 reads the given text while the object lives.
class cStdinFrom {
  public:
    cStdinFrom(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
        const int fd = fd_open_read(file.string());
        saved = ::dup(0);
        ::dup2(fd, 0);
        ::close(fd);
        stdin_reset();
    }
    ~cStdinFrom() {
        ::dup2(saved, 0);
        ::close(saved);
        stdin_reset();
    }
    cStdinFrom(const cStdinFrom&) = delete;
    cStdinFrom& operator=(const cStdinFrom&) = delete;

  private:
    int saved = -1;
};

class TesterFiles : public ::testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("kestrum_tester_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        // In text mode: the Windows build writes its result files with CR LF.
        std::ifstream in(dir / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    // Runs the mode through the test driver, with no initialisation file to read; returns what it
    // wrote to standard output after the initialisation file's message.
    std::string run(int mode, std::vector<std::string> args, int& status, const std::string& input = "") {
        args.insert(args.end(), {"-ini", path("none.ini")});
        cStdinFrom in(dir / "stdin.txt", input);
        StdoutCapture caught;
        status = drivetester(mode, args);
        std::string out = caught.text();
        const std::string ini = "\n ini file not found \n";
        if (out.compare(0, ini.size(), ini) == 0) out.erase(0, ini.size());
        return out;
    }
};

// A number as the result files write it (the stream's default floating format).
inline std::string fmt(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Counts the non-overlapping occurrences of the text.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}
