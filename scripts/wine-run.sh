#!/usr/bin/env bash
# Runs a Windows program of the build tree BUILDDIR under wine, with a wine prefix of its own inside
# that tree and wine's debug output off.
#   scripts/wine-run.sh BUILDDIR PROGRAM [ARGS...]   run one program (ctest's emulator)
#   scripts/wine-run.sh --init BUILDDIR              start wine for a test run (make test-windows)
# Wine's server and its own background processes keep the standard output of the program that
# started them open until they end; started here, detached and kept for a while after the last
# program, they hold no test's output open, so ctest sees each test end when its program does.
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

start_wine() {
  wineserver -p30 </dev/null >/dev/null 2>&1 || true
  # Makes the prefix on the first run and starts wine's background processes.
  wineboot -i </dev/null >/dev/null 2>&1 || true
}

if $init || [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$build"
  # Parallel first starts wait for each other.
  (
    flock 9
    if $init || [ ! -f "$WINEPREFIX/system.reg" ]; then
      start_wine
    fi
  ) 9>"$build/wineprefix.lock"
fi
if $init; then
  exit 0
fi
exec wine "$@"
