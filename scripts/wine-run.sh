#!/usr/bin/env bash
# Runs a Windows program of the build tree BUILDDIR under wine, with a wine prefix of its own inside
# that tree and wine's debug output off.
#   scripts/wine-run.sh BUILDDIR PROGRAM [ARGS...]   run one program (ctest's emulator)
#   scripts/wine-run.sh --init BUILDDIR              start wine before a test run (make test-windows)
# Wine's server and its own background processes keep the standard error of the program that made
# them start until they end, which would keep ctest waiting for that program's output long after it
# has ended. So they are started here, with no output, and the server stays 30 s after the last
# program ends.
set -euo pipefail
init=false
if [ "${1:-}" = --init ]; then
  init=true
  shift
fi
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: the programs are plain console programs, and nothing may be fetched.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

mkdir -p "$WINEPREFIX"
(
  # One start at a time; the others wait and find the server running.
  flock 9
  if wineserver -p30 </dev/null >/dev/null 2>&1; then
    # A new server: make the prefix (the first time) and start wine's background processes.
    wineboot -i </dev/null >/dev/null 2>&1 || true
  fi
) 9>"$build/wineprefix.lock"
if $init; then
  exit 0
fi
exec wine "$@"
