#!/usr/bin/env bash
# Checks a macOS build tree without a Mac: every program in it (kestrum, the benchmarks, the test
# programs) must be a thin 64-bit Mach-O executable for the tree's processor, name the macOS platform
# and the oldest version it runs on, and load no library but those every Mac has; an arm64 program
# must also carry its code signature, without which Apple-silicon Macs refuse to start it. The build's
# output, which `make macos` keeps in the tree's build.log, must hold no warning.
# Usage: scripts/check-macos.sh BUILD_DIR x86_64|arm64 OLDEST_MACOS (for example 11.0)
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 BUILD_DIR x86_64|arm64 OLDEST_MACOS" >&2
  exit 2
fi
dir=$1 arch=$2 oldest=$3
case "$arch" in
  x86_64) cputype=X86_64 ;;
  arm64) cputype=ARM64 ;;
  *) echo "check-macos.sh: the processor is x86_64 or arm64, not '$arch'" >&2; exit 2 ;;
esac
command -v llvm-objdump >/dev/null 2>&1 || { echo "check-macos.sh: llvm-objdump is missing (Debian's llvm)" >&2; exit 2; }

failures=0
fail() {
  echo "check-macos.sh: $*" >&2
  failures=$((failures + 1))
}

# The libraries every Mac has: the system library, and libc++ for a program that links it dynamically.
allowed_library() {
  case "$1" in
    /usr/lib/libSystem.B.dylib | /usr/lib/libc++.1.dylib) return 0 ;;
    *) return 1 ;;
  esac
}

check_program() {
  local program=$1 magic headers cpu filetype platform minos libraries lib
  # A thin 64-bit file starts with MH_MAGIC_64 (little-endian); a universal one with FAT_MAGIC.
  magic=$(od -An -tx1 -N4 "$program" | tr -d ' \n')
  if [ "$magic" != cffaedfe ]; then
    [ "$magic" = cafebabe ] && fail "$program: a universal (fat) file, not a thin one" ||
      fail "$program: not a 64-bit Mach-O file (it starts with $magic)"
    return
  fi
  headers=$(llvm-objdump --macho --private-headers "$program") || { fail "$program: llvm-objdump cannot read it"; return; }
  # The Mach header's line: magic, processor, subtype, capabilities, file type, ...
  read -r _ cpu _ _ filetype _ < <(awk '/^ *MH_MAGIC_64 /' <<<"$headers") || true
  [ "$cpu" = "$cputype" ] || fail "$program: made for the processor '$cpu', not $cputype"
  [ "$filetype" = EXECUTE ] || fail "$program: a Mach-O file of type '$filetype', not an executable"

  # The platform and oldest version: LC_BUILD_VERSION (platform, minos) or LC_VERSION_MIN_MACOSX.
  read -r platform minos < <(awk '
    $1 == "cmd" { cmd = $2 }
    cmd == "LC_BUILD_VERSION" && $1 == "platform" { platform = $2 }
    cmd == "LC_BUILD_VERSION" && $1 == "minos" { minos = $2 }
    cmd == "LC_VERSION_MIN_MACOSX" && $1 == "version" { platform = "macos"; minos = $2 }
    END { print (platform == "" ? "none" : platform), (minos == "" ? "none" : minos) }' <<<"$headers") || true
  [ "$platform" = macos ] || fail "$program: names the platform '$platform', not macos"
  [ "$minos" = "$oldest" ] || fail "$program: names the oldest macOS '$minos', not $oldest"

  # Every library it loads, weakly or not, re-exported or lazily.
  libraries=$(awk '
    $1 == "cmd" { cmd = $2 }
    cmd ~ /^LC_(LOAD|LOAD_WEAK|REEXPORT|LAZY_LOAD|LOAD_UPWARD)_DYLIB$/ && $1 == "name" { print $2 }' <<<"$headers")
  [ -n "$libraries" ] || fail "$program: loads no library at all (a macOS program needs libSystem)"
  for lib in $libraries; do
    allowed_library "$lib" || fail "$program: loads $lib, which not every Mac has"
  done

  if [ "$arch" = arm64 ] && ! grep -q '^ *cmd LC_CODE_SIGNATURE$' <<<"$headers"; then
    fail "$program: has no code signature"
  fi
}

checked=0
[ -f "$dir/kestrum" ] || fail "$dir/kestrum was not built"
for program in "$dir/kestrum" "$dir"/bench_* "$dir"/*_tests; do
  [ -f "$program" ] || continue
  check_program "$program"
  checked=$((checked + 1))
done

if [ ! -f "$dir/build.log" ]; then
  fail "$dir/build.log, the build's output, is missing"
elif grep -n -E '(^|[^[:alnum:]_])warning[:(]|warnings? generated' "$dir/build.log" >&2; then
  fail "the build printed the warnings above ($dir/build.log)"
fi

if [ $failures -gt 0 ]; then
  echo "check-macos.sh: $dir: $failures check(s) failed" >&2
  exit 1
fi
echo "check-macos.sh: $dir: $checked programs, each a thin $arch Mach-O executable for macOS $oldest" \
  "and later, loading only libraries every Mac has; no warning in the build"
