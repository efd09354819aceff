#!/usr/bin/env bash
# Runs Windows programs of the build tree BUILDDIR under wine, with a wine prefix of its own inside
# that tree and wine's debug output off.
#   scripts/wine-run.sh BUILDDIR PROGRAM [ARGS...]   run one program (ctest's emulator)
#   scripts/wine-run.sh --start BUILDDIR             start wine for a test run (make test-windows)
#   scripts/wine-run.sh --stop BUILDDIR              end it
# Wine's server and its own background processes keep the standard error of the program that made
# them start open until they end, which would keep ctest waiting for that program long after it has
# ended. So a test run starts them first, with no output, and keeps them until the run is over.
set -euo pipefail
mode=run
case "${1:-}" in
  --start | --stop)
    mode=${1#--}
    shift
    ;;
esac
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: the programs are plain console programs, and nothing may be fetched.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

case $mode in
  start)
    mkdir -p "$WINEPREFIX"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    # Makes the prefix the first time and starts wine's background processes.
    wineboot -i </dev/null >/dev/null 2>&1
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 || true
    ;;
  run)
    exec wine "$@"
    ;;
esac
