#!/usr/bin/env bash
# Installs what the Windows build and its tests need, when missing: the mingw-w64 cross compiler and
# wine to run the 64-bit programs (make windows, make test-windows). GoogleTest is compiled from
# Debian's sources, so those come too.
set -euo pipefail
. "$(dirname "$0")/apt-install.sh"
missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v make >/dev/null 2>&1 || missing+=(make)
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null 2>&1 || missing+=(wine)
command -v wine64 >/dev/null 2>&1 || [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
[ ${#missing[@]} -eq 0 ] || apt_install --no-install-recommends "${missing[@]}"
