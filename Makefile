# Front door. `make test` is what CI runs (through .ci/run).
SHELL := /bin/bash
# No "Entering directory" lines from the builds CMake runs below us.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
# Seconds each fuzzer runs: FUZZ_SECONDS for `make fuzz`, FUZZ_TEST_SECONDS in `make test`.
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 10
# The builds say what they compile, not every target they find up to date.
QUIET_BUILD := -DCMAKE_TARGET_MESSAGES=OFF

# The build trees, each in $(BUILD)/<tree>:
#   native  the portable code and its unit tests
#   asan    the same under AddressSanitizer and UBSan
#   win32   the program (32-bit, mingw-w64), the Windows tests run under Wine, the benchmarks
#   win64   the same sources for 64-bit Windows, built to catch handle-width mistakes
TREES := native asan win32 win64
flags_native := -DCMAKE_BUILD_TYPE=RelWithDebInfo
flags_asan := -DCMAKE_BUILD_TYPE=Debug -DKEYRELAY_SANITIZE=ON
flags_win32 := -DCMAKE_BUILD_TYPE=RelWithDebInfo
flags_win64 := -DCMAKE_BUILD_TYPE=RelWithDebInfo
toolchain_win32 := cmake/mingw-i686.cmake
toolchain_win64 := cmake/mingw-x86_64.cmake

# configure TREE: CMake reads a toolchain file only when it first configures a tree, and on every
# later run warns that the variable went unused; so a tree gets its toolchain once, when new.
configure = cmake -S . -B $(BUILD)/$(1) \
  $(if $(and $(toolchain_$(1)),$(if $(wildcard $(BUILD)/$(1)/CMakeCache.txt),,new)),-DCMAKE_TOOLCHAIN_FILE=$(toolchain_$(1))) \
  $(flags_$(1)) $(QUIET_BUILD) $(CMAKE_FLAGS) >/dev/null

.PHONY: all help deps configure build test unit win32 e2e run demo bench fuzz clean \
        $(TREES:%=configure-%) $(TREES:%=build-%)

# `make help` prints the lines that start with "## " below, in this order: one for each target.
## make build         build every tree (native, asan, win32, win64); the program: build/win32/keyrelay.exe
all: build

help:
	@sed -n 's/^## //p' $(firstword $(MAKEFILE_LIST))

## make deps          install the Debian packages everything needs (as root; else print the command)
deps:
	@scripts/install-deps.sh

## make configure     configure every tree without building it
## make configure-TREE  configure one tree: configure-native, configure-asan, ...
configure: $(TREES:%=configure-%)

$(TREES:%=configure-%): configure-%: deps
	@$(call configure,$*)

## make build-TREE    build one tree: build-native, build-asan, build-win32 or build-win64
$(TREES:%=build-%): build-%: configure-%
	@cmake --build $(BUILD)/$* -j $(JOBS)

build: $(TREES:%=build-%)
	@echo "keyrelay.exe: $(BUILD)/win32/keyrelay.exe"

## make unit          the native unit tests alone (build/native)
unit: build-native
	cd $(BUILD)/native && ctest -L unit -j $(JOBS) --output-on-failure

## make win32         the Win32 tests alone, under Wine on a private display (build/win32)
win32: build-win32
	cd $(BUILD)/win32 && ctest -LE '^(e2e|fixture)$$' -j $(JOBS) --output-on-failure

## make e2e           the end-to-end tests alone: the real program driven under Wine
e2e: build-win32
	cd $(BUILD)/win32 && ctest -L '^e2e$$' -j $(JOBS) --output-on-failure

## make test          build all, run every test and the release check; ends "total: N passed, N failed"
# Native unit tests, the same under ASan+UBSan, a short fuzz pass, then the Windows and e2e tests
# under Wine: one line per layer, then one line "total: N passed, N failed".
test: build
	@MAKE="$(MAKE)" scripts/test.sh $(BUILD) $(JOBS) $(FUZZ_TEST_SECONDS)

## make run           build the program alone and start it (under Wine on Linux)
# Only what it runs: the 32-bit program, in the tree `make test` uses too, so neither builds it
# twice; no other tree and no test.
run:
	@scripts/install-deps.sh run
	@$(call configure,win32)
	@cmake --build $(BUILD)/win32 -j $(JOBS) --target keyrelay
	@scripts/run.sh $(BUILD)

## make demo          play a use of keyrelay against Notepad on a private display, with screenshots
demo:
	@scripts/install-deps.sh run
	@$(call configure,win32)
	@cmake --build $(BUILD)/win32 -j $(JOBS) --target keyrelay keyrelay_demo
	@scripts/demo.sh $(BUILD)

## make bench         build and run the benchmarks, writing docs/benchmarks.md
# The benchmark programs of the native and the win32 tree (their `benchmarks` target), run and
# written into docs/benchmarks.md.
bench: configure-native configure-win32
	@cmake --build $(BUILD)/native -j $(JOBS) --target benchmarks
	@cmake --build $(BUILD)/win32 -j $(JOBS) --target benchmarks
	@scripts/bench.sh $(BUILD)

## make fuzz          run each fuzzer for FUZZ_SECONDS (default 60)
# The fuzzers need clang's libFuzzer; they get a build folder of their own.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYRELAY_FUZZ=ON -DKEYRELAY_BUILD_TESTS=OFF $(QUIET_BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzzers
	@fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

## make dist          build the release, dist/keyrelay-VERSION-win32.zip
# The release: dist/keyrelay-VERSION-win32.zip, the same byte for byte when built again from
# the same commit (packaging/make-dist.sh; packaging/check-dist.sh builds it twice to show it).
.PHONY: dist
dist: deps
	@packaging/make-dist.sh $(BUILD) $(JOBS)

## make clean         remove the build folder
## make help          this list
clean:
	rm -rf $(BUILD)
