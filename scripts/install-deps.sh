#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Usage: scripts/install-deps.sh [i386]. With i386 it adds what the 32-bit x86 build needs: g++ -m32,
# GoogleTest's sources (that build compiles them itself) and, on a kernel that runs no 32-bit
# programs, qemu's user-mode emulator to run the tests with.
set -euo pipefail
build=${1:-}
case "$build" in
  "" | i386) ;;
  *) echo "install-deps.sh: unknown build '$build'" >&2; exit 2 ;;
esac

. "$(dirname "$0")/apt-install.sh"

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
if [ "$build" = i386 ]; then
  dpkg -s g++-multilib >/dev/null 2>&1 || missing+=(g++-multilib)
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
fi
[ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

# The 32-bit dynamic loader is itself a 32-bit program: when the kernel cannot start it, the tests
# run under qemu-i386 (cmake/i386.cmake makes the same test).
if [ "$build" = i386 ] && ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  command -v qemu-i386 >/dev/null 2>&1 || apt_install --no-install-recommends qemu-user
fi
