# Cross-building the macOS programs with Zig's C++ compiler: clang with macOS's C headers, the stubs
# of its system library and libc++, which it links statically. One processor per build tree:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/macos.cmake -DKESTRUM_ZIG=/path/to/zig \
#     -DKESTRUM_MACOS_ARCH=x86_64|arm64 -DKESTRUM_MACOS_MIN=11.0 -DKESTRUM_GTEST_SOURCE=/usr/src/googletest
# scripts/install-deps-macos.sh installs the pinned Zig and prints its path; `make macos` does all this.
foreach(var KESTRUM_ZIG KESTRUM_MACOS_ARCH KESTRUM_MACOS_MIN)
  if(NOT ${var})
    message(FATAL_ERROR "cmake/macos.cmake: ${var} is not set")
  endif()
endforeach()
# The checks that CMake compiles for itself read this file again and need the same three.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRUM_ZIG KESTRUM_MACOS_ARCH KESTRUM_MACOS_MIN)

if(KESTRUM_MACOS_ARCH STREQUAL "x86_64")
  set(kestrum_zig_cpu x86_64)
elseif(KESTRUM_MACOS_ARCH STREQUAL "arm64")
  set(kestrum_zig_cpu aarch64)
else()
  message(FATAL_ERROR "cmake/macos.cmake: KESTRUM_MACOS_ARCH is x86_64 or arm64, not '${KESTRUM_MACOS_ARCH}'")
endif()

set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR ${KESTRUM_MACOS_ARCH})

# The target names the processor and the oldest macOS the programs run on; Zig writes that version
# into each program.
set(kestrum_zig_target ${kestrum_zig_cpu}-macos.${KESTRUM_MACOS_MIN})
set(CMAKE_C_COMPILER ${KESTRUM_ZIG} cc -target ${kestrum_zig_target})
set(CMAKE_CXX_COMPILER ${KESTRUM_ZIG} c++ -target ${kestrum_zig_target})
# GoogleTest is built as static libraries: archived and indexed by Zig's own ar and ranlib.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "\"${KESTRUM_ZIG}\" ar qc <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "\"${KESTRUM_ZIG}\" ar q <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "\"${KESTRUM_ZIG}\" ranlib <TARGET>")
endforeach()
# CMake's Apple rules want install_name_tool, which only installing shared libraries uses; nothing
# here is installed, and a use would fail.
set(CMAKE_INSTALL_NAME_TOOL /bin/false)
# CMake's Apple rules ask the linker for verbose output while they learn the compiler's settings;
# Zig's linker refuses that flag, so macos-rules.cmake asks only the compiler.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/macos-rules.cmake)
