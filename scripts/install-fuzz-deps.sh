#!/usr/bin/env bash
# Installs what the libFuzzer build needs (clang and its fuzzer and sanitizer runtimes) when a
# fuzzer-instrumented program cannot be built yet.
set -euo pipefail
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n' \
  > "$probe/probe.cpp"
if command -v clang++ >/dev/null 2>&1 &&
   clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  exit 0
fi
. "$(dirname "$0")/apt-install.sh"
apt_install clang libclang-rt-dev
