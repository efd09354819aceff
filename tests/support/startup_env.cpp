// Every test program starts with the tables the program start fills.
#include <gtest/gtest.h>

#include "board/material.h"
#include "engine/driver.h"

namespace {
class StartupTables : public ::testing::Environment {
  public:
    void SetUp() override {
        init_startup_tables();
        cMaterial::init_psqt();
    }
};
::testing::Environment* const startup_env = ::testing::AddGlobalTestEnvironment(new StartupTables);
} // namespace
