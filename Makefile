# Thin wrapper over CMake. `make run` builds and starts the engine, `make test` builds and runs every test.
BUILD      ?= build
ASANBUILD  ?= build-asan
WINBUILD   ?= build-windows
I386BUILD  ?= build-i386
MACBUILD   ?= build-macos
MACARMBUILD ?= build-macos-arm64
FUZZBUILD  ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test asan fuzz bench bench-signature test-gui deps configure i386 test-i386 configure-i386 \
  windows test-windows configure-windows macos clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null

run: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrum
	./$(BUILD)/kestrum

test: configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B $(ASANBUILD) -DCMAKE_BUILD_TYPE=Debug -DKESTRUM_SANITIZE=ON > /dev/null
	cmake --build $(ASANBUILD) -j $(JOBS)
	cd $(ASANBUILD) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer over every parser (tests/fuzz), FUZZ_SECONDS each; fails on any finding. Builds with clang
# in its own tree (installs clang and its runtimes when missing).
fuzz: deps
	@bash scripts/install-fuzz-deps.sh
	cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DKESTRUM_FUZZ=ON > /dev/null
	cmake --build $(FUZZBUILD) -j $(JOBS) --target fuzzers
	bash scripts/fuzz.sh $(FUZZBUILD) $(FUZZ_SECONDS)

# The 32-bit x86 Linux build (g++ -m32; installs g++-multilib when missing), and its whole test suite
# run with the 32-bit programs. GoogleTest is compiled for 32 bits inside the build tree.
configure-i386:
	@bash scripts/install-deps.sh i386
	cmake -S . -B $(I386BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake \
	  -DKESTRUM_GTEST_SOURCE=/usr/src/googletest > /dev/null

i386: configure-i386
	cmake --build $(I386BUILD) -j $(JOBS) --target kestrum

test-i386: configure-i386
	cmake --build $(I386BUILD) -j $(JOBS)
	cd $(I386BUILD) && ctest --output-on-failure -j $(JOBS)

# The 64-bit Windows console program, cross-built with mingw-w64 (installs it and wine when missing),
# and its whole test suite run under wine. GoogleTest is compiled for Windows inside the build tree.
configure-windows:
	@bash scripts/install-deps-windows.sh
	cmake -S . -B $(WINBUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DKESTRUM_GTEST_SOURCE=/usr/src/googletest > /dev/null

windows: configure-windows
	cmake --build $(WINBUILD) -j $(JOBS) --target kestrum

test-windows: configure-windows
	cmake --build $(WINBUILD) -j $(JOBS)
	bash scripts/wine-run.sh --start $(WINBUILD)
	cd $(WINBUILD) && ctest --output-on-failure -j $(JOBS); status=$$?; \
	  bash $(CURDIR)/scripts/wine-run.sh --stop .; exit $$status

# The macOS programs for Intel (x86-64) and Apple-silicon (arm64) Macs, with their benchmarks and
# test programs, cross-built with Zig's C++ compiler (cmake/macos.cmake; the pinned Zig is installed
# from npm, outside the work tree, when missing). Nothing here can run them: scripts/check-macos.sh
# checks what they are, and that their build printed no warning. MACOS_MIN is the oldest macOS this
# Zig has headers and system library stubs for.
MACOS_MIN = 11.0
macos:
	bash scripts/build-macos.sh $(MACBUILD) x86_64 $(MACOS_MIN) $(JOBS)
	bash scripts/build-macos.sh $(MACARMBUILD) arm64 $(MACOS_MIN) $(JOBS)
	bash scripts/check-macos.sh $(MACBUILD) x86_64 $(MACOS_MIN)
	bash scripts/check-macos.sh $(MACARMBUILD) arm64 $(MACOS_MIN)

# Real games under xboard against Phalanx (installs xboard, Xvfb, Phalanx and polyglot when missing).
test-gui: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrum
	bash scripts/test-gui.sh $(BUILD)/kestrum $(BUILD)/test-gui

bench: configure
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench_*; do echo "== $$b"; ./$$b || exit 1; done

# The behaviour signature: the total node count of the benchmark over tests/data/bench.fen searched to
# a fixed depth, read from the exact total the benchmark prints on its last line. Keep SIGNATURE_DEPTH
# in step with tests/protocol/tester_modes_test.cpp, which asserts the count.
SIGNATURE_DEPTH = 7
bench-signature: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrum
	@dir=$$(mktemp -d) && \
	  ( cd $$dir && $(CURDIR)/$(BUILD)/kestrum -bench -i $(CURDIR)/tests/data/bench.fen -o bench.csv \
	      -d $(SIGNATURE_DEPTH) < /dev/null > bench.out ) && \
	  awk -v depth=$(SIGNATURE_DEPTH) \
	    '/^ num positions = / { k = $$4 } \
	     /^ exact total nodes = / { total = $$5 } \
	     END { if (total == "") exit 1; \
	           printf "bench-signature: %d positions, depth %d, total nodes %s\n", k, depth, total }' \
	    $$dir/bench.out; \
	  status=$$?; rm -rf $$dir; exit $$status

clean:
	rm -rf $(BUILD) $(ASANBUILD) $(I386BUILD) $(FUZZBUILD) $(WINBUILD) $(MACBUILD) $(MACARMBUILD)
