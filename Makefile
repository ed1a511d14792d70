# Two commands set Greyhide up: `make play` and `make test`.
.PHONY: play test test-sanitize bench deps format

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
