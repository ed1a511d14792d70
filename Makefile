# Two commands set Greyhide up: `make play` and `make test`.
.PHONY: play test test-sanitize bench deps format package test-package fuzz trials

deps:
	@tools/install_deps.sh

build/release/build.ninja: CMakeLists.txt CMakePresets.json | deps
	cmake --preset release

build/debug/build.ninja: CMakeLists.txt CMakePresets.json | deps
	cmake --preset debug

play: deps build/release/build.ninja
	cmake --build --preset release --target greyhide
	./build/release/greyhide

test: deps build/debug/build.ninja
	cmake --build --preset debug
	ctest --preset debug

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: deps build/release/build.ninja
	cmake --build --preset release --target greyhide_bench
	./build/release/bench/greyhide_bench

# Only the folders that exist: privacy/ comes with the privacy windows.
format:
	find $(wildcard platform state play enemies frontend ads privacy content app tests bench) \
	    \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format -i

# The Debian package, from the release build; `make test-package` installs it into a clean
# Debian 12 root (made once, kept under build/package-root) and plays a level there.
package: deps build/release/build.ninja
	cmake --build --preset release
	cd build/release && cpack

test-package: package
	ctest --preset package

# libFuzzer targets under the address and undefined-behaviour sanitizers, a minute each.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	GREYHIDE_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz

# Kill -9 trials of the settings store (500 here, 50 in CI), the memory soak and valgrind.
KILL_TRIALS ?= 500
trials: deps build/debug/build.ninja
	cmake --build --preset debug
	GREYHIDE_KILL_TRIALS=$(KILL_TRIALS) ctest --preset trials
