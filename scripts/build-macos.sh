#!/usr/bin/env bash
# Configures and builds one macOS build tree with the pinned Zig (make macos runs it for each
# processor): the program, the benchmarks and the test programs, GoogleTest compiled for macOS in the
# tree, a compiler warning an error. The build's output is kept in the tree's build.log, which
# scripts/check-macos.sh reads.
# Usage: scripts/build-macos.sh BUILD_DIR x86_64|arm64 OLDEST_MACOS JOBS
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 BUILD_DIR x86_64|arm64 OLDEST_MACOS JOBS" >&2
  exit 2
fi
tree=$1 arch=$2 oldest=$3 jobs=$4
source=$(cd "$(dirname "$0")/.." && pwd)

zig=$(bash "$source/scripts/install-deps-macos.sh")
options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$source/cmake/macos.cmake" "-DKESTRUM_ZIG=$zig"
  "-DKESTRUM_MACOS_ARCH=$arch" "-DKESTRUM_MACOS_MIN=$oldest" -DKESTRUM_GTEST_SOURCE=/usr/src/googletest
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

# CMake keeps the compiler that a tree was first configured with, whatever it is told later, and
# does not rebuild for another one: a tree configured otherwise (another Zig, another version of it,
# another processor or oldest macOS) is built afresh.
stamp=$tree/macos-configure.txt
if [ -f "$tree/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ]; then
  echo "build-macos.sh: $tree was configured otherwise: building it afresh" >&2
  rm -rf "$tree"
fi
cmake -S "$source" -B "$tree" "${options[@]}" > /dev/null
echo "${options[*]}" > "$stamp"
cmake --build "$tree" -j "$jobs" 2>&1 | tee "$tree/build.log"
