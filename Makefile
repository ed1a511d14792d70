# Two commands set Greyhide up: `make play` and `make test`.
.PHONY: play test sounds test-sanitize bench bench-all gallery screens appstream-screens deps format package test-package fuzz trials soak web web-deps test-web test-web-engines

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

# The sound report in build/sounds-report/: every clip as a WAV, a minute of level 0 and of the
# boss level as the built-in player plays them, a minute of the play screen recorded as the game
# plays it, their spectrograms and a table of loudness, true peak, DC and length (index.html).
sounds: deps build/debug/build.ninja
	cmake --build --preset debug --target greyhide greyhide_sound_report greyhide_sound_levels
	tools/sound_report.sh build/debug build/sounds-report

# Every speed figure beside its floor, measured in turns (tools/bench_floors.sh); `make
# bench-all` runs the whole benchmark binary.
bench: deps build/release/build.ninja
	cmake --build --preset release --target greyhide greyhide_empty_loop greyhide_bench
	tools/bench_floors.sh build/release

bench-all: deps build/release/build.ninja
	cmake --build --preset release --target greyhide_bench
	./build/release/bench/greyhide_bench

# The consent window of a first start in every language a device can choose, at two window
# sizes, and every language's privacy texts as drawn (the five entries no device locale leads
# to among them), all in build/gallery/.
gallery: deps build/release/build.ninja
	cmake --build --preset release --target greyhide greyhide_tests
	tools/privacy_gallery.sh ./build/release/greyhide build/gallery
	mkdir -p build/gallery/texts
	GREYHIDE_PRIVACY_PNG_DIR=$(CURDIR)/build/gallery/texts \
	    ./build/release/tests/greyhide_tests --gtest_filter='PrivacyRender*'

# Every screen and window at nine window shapes from 4:3 to 21:9 and phones, in English and
# Russian, and the consent window in all 32 languages, with an index page: build/screens/.
screens: deps build/release/build.ninja
	cmake --build --preset release --target greyhide greyhide_tests
	tools/screens.sh ./build/release/greyhide ./build/release/tests/greyhide_tests build/screens

format:
	find $(wildcard platform state common ads frontend privacy play enemies autoplay scenes app tests bench tools) \
	    \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format -i

# The Debian package, from the release build (build/release/greyhide_*.deb and its -dbgsym
# .ddeb); `make test-package` runs lintian on it, then installs it into a clean Debian 12 root
# (made once, kept under build/package-root) and plays a level and draws four scripts there.
package: deps build/release/build.ninja
	cmake --build --preset release
	cd build/release && cpack
	tools/repack_dbgsym.sh build/release

# lintian judges the package before it is installed; the window is tried on Xvfb, without and
# with a window manager.
test-package: package
	@tools/install_packages.sh lintian xvfb xdotool openbox x11-utils imagemagick
	ctest --preset package

# The screenshots the AppStream metadata names, in build/appstream-screens/.
appstream-screens: deps build/release/build.ninja
	cmake --build --preset release --target greyhide
	tools/take_screens.sh ./build/release/greyhide build/appstream-screens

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

# One-hour soaks of one game process, in the window (offscreen) and headless, one after the
# other: scripted play through every screen, round after round, memory reported per round and
# growth above 5 % after the first round a failure. (The trials run five minutes of each.)
SOAK_MINUTES ?= 60
soak: deps build/release/build.ninja
	cmake --build --preset release --target greyhide
	python3 tests/trials/soak.py build/release/greyhide window $(SOAK_MINUTES)
	python3 tests/trials/soak.py build/release/greyhide headless $(SOAK_MINUTES)

# The web build: Debian's Emscripten, and the libraries under the game built from Debian's
# sources into build/web-deps/ (once; later builds reuse them).
web-deps:
	@tools/web/install_toolchain.sh
	tools/web/build_deps.sh

web: web-deps
	. tools/web/env.sh && cmake --preset web && cmake --build --preset web

# The scenario scripts that make sense without a window and without a network, under Node;
# seeded levels played natively and under Node, compared frame for frame; the page's Asyncify
# remove-list checked; then the page played in headless Chromium (Debian's chromium package)
# from a loopback server, and its site served by nginx with the configuration docs/web.md gives.
test-web: web build/debug/build.ninja
	tools/web/run_node_scenarios.sh build/web/greyhide-node
	tools/web/check_asyncify.sh build/web
	cmake --build --preset debug --target greyhide
	tools/web/compare_seeded_levels.sh build/debug/greyhide build/web/greyhide-node
	tools/web/run_page_tests.sh build/web
	node tools/web/nginx_check.mjs build/web

# The page's core (it draws, plays a level by touch, keeps progress, plays offline) in Firefox
# ESR and WebKitGTK under Xvfb (their Debian packages installed first).
test-web-engines: web
	@tools/web/install_engines.sh
	tools/web/run_engine_tests.sh build/web
