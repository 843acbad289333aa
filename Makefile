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

.PHONY: all deps configure build test unit win32 e2e run demo bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD)/native -DCMAKE_BUILD_TYPE=RelWithDebInfo $(QUIET_BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake -S . -B $(BUILD)/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo $(QUIET_BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DKEYRELAY_SANITIZE=ON $(QUIET_BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake -S . -B $(BUILD)/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo $(QUIET_BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)/native -j $(JOBS)
	@cmake --build $(BUILD)/asan -j $(JOBS)
	@cmake --build $(BUILD)/win32 -j $(JOBS)
	@cmake --build $(BUILD)/win64 -j $(JOBS)
	@echo "keyrelay.exe: $(BUILD)/win32/keyrelay.exe"

unit: build
	cd $(BUILD)/native && ctest -L unit -j $(JOBS) --output-on-failure

win32: build
	cd $(BUILD)/win32 && ctest -L win32 -j $(JOBS) --output-on-failure

e2e: build
	cd $(BUILD)/win32 && ctest -L e2e -j $(JOBS) --output-on-failure

# Native unit tests, the same under ASan+UBSan, a short fuzz pass, then the Windows and e2e tests
# under Wine; it ends with one line "N passed, N failed" over all of them.
test: build
	@MAKE="$(MAKE)" scripts/test.sh $(BUILD) $(JOBS) $(FUZZ_TEST_SECONDS)

run: build
	@scripts/run.sh $(BUILD)

demo: build
	@scripts/demo.sh $(BUILD)

bench: build
	@scripts/bench.sh $(BUILD)

# The fuzzers need clang's libFuzzer; they get a build folder of their own.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYRELAY_FUZZ=ON -DKEYRELAY_BUILD_TESTS=OFF $(QUIET_BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzzers
	@fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
