// What the initialisation-file tests share: a scratch folder, the process-wide evaluation weights put
// back after each test, and a fresh searcher that reads lines or a file while its output is caught.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "search/searchsetup.h"

// A folder of its own, removed with everything in it.
class ScratchDir {
  public:
    ScratchDir()
        : path(std::filesystem::temp_directory_path() /
               ("kestrum_ini_" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Writes the bytes as they are and gives back the file's path.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path / name, std::ios::binary);
        out << bytes;
        return (path / name).string();
    }

    const std::filesystem::path path;
};

// The evaluation weights belong to the whole process: a test that sets them puts them back.
class EvalWeights {
  public:
    EvalWeights() {
        for (std::size_t i = 0; i < std::size(all); ++i)
            saved[i] = *all[i];
    }
    ~EvalWeights() {
        for (std::size_t i = 0; i < std::size(all); ++i)
            *all[i] = saved[i];
        cEval::init_mobility();
    }
    EvalWeights(const EvalWeights&) = delete;
    EvalWeights& operator=(const EvalWeights&) = delete;

  private:
    static inline int* const all[] = {&cEval::doubledopen,
                                      &cEval::doubledend,
                                      &cEval::isolatedopen,
                                      &cEval::isolatedend,
                                      &cEval::openfileopen,
                                      &cEval::openfileend,
                                      &cEval::passeropen,
                                      &cEval::passerend,
                                      &cEval::rookopenfile,
                                      &cEval::rooksemiopenfile,
                                      &cEval::rookseventhrank,
                                      &cEval::queenseventhrank,
                                      &cEval::bishopmobmin,
                                      &cEval::bishopmobmax,
                                      &cEval::knightmobmin,
                                      &cEval::knightmobmax,
                                      &cEval::rookmobmin,
                                      &cEval::rookmobmax,
                                      &cEval::queenmobmin,
                                      &cEval::queenmobmax,
                                      &cEval::pin,
                                      &cEval::minordev,
                                      &cEval::majorsoon,
                                      &cEval::trR,
                                      &cEval::trB,
                                      &cEval::trP};
    int saved[std::size(all)];
};

class IniTest : public ::testing::Test {
  protected:
    EvalWeights weights;
    ScratchDir scratch;
    std::unique_ptr<cSearcher> s = std::make_unique<cSearcher>();

    // Applies the lines and gives back what was printed meanwhile.
    std::string process(const std::vector<std::string>& lines) {
        StdoutCapture out;
        s->processini(lines);
        return out.text();
    }
    std::string read(const std::string& path) {
        StdoutCapture out;
        s->readini(path);
        return out.text();
    }
};
