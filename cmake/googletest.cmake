# GoogleTest for the test programs. The native build uses the installed package; a cross or
# multilib build (32-bit, Windows) compiles it from Debian's sources inside its own build tree,
# naming the source folder in KESTRUM_GTEST_SOURCE (usually /usr/src/googletest).
set(KESTRUM_GTEST_SOURCE "" CACHE PATH "GoogleTest sources to build with the tests (empty: the installed package)")
if(KESTRUM_GTEST_SOURCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${KESTRUM_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
