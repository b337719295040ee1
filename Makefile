# Thin wrapper over the CMake presets; see README.md.
JOBS ?= $(shell nproc)

.PHONY: all build run test test-asan bench demo demo-seeds soak fuzz format clean deps package web serve-web test-web \
	bench-web web-deps

all: build

deps:
	scripts/install-deps

build/dev/build.ninja:
	scripts/install-deps
	cmake --preset dev

build: build/dev/build.ninja
	cmake --build --preset dev -j $(JOBS)

# Playing needs the game alone, not the tests and benchmarks.
run: build/dev/build.ninja
	cmake --build --preset dev -j $(JOBS) --target citydrive
	scripts/run-game

test: build
	ctest --preset dev

build/asan/build.ninja:
	scripts/install-deps
	cmake --preset asan

test-asan: build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	build/dev/bench/citydrive_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

demo: build
	build/dev/src/app/citydrive demo --headless --prefs $${TMPDIR:-/tmp}/citydrive-demo.db

# The headless demo on every seed from 1 to 100, in parallel; fails naming the seeds that failed (logs under
# build/demo-seeds/seed-N/).
demo-seeds: build
	DEMO_JOBS=$(JOBS) scripts/demo-seeds build/dev/src/app/citydrive

# An hour of game time headless, then checks that memory stopped growing and nothing was logged as a warning.
soak: build
	scripts/soak build/dev/src/app/citydrive

FUZZ_RUNS ?= 1000000
fuzz:
	scripts/install-deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCITYDRIVE_FUZZ=ON \
	  -DCITYDRIVE_COMPILE_JOBS=0 -DCITYDRIVE_BUILD_TESTS=OFF -DCITYDRIVE_BUILD_BENCH=OFF -DCITYDRIVE_BUILD_APP=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzz_save_state fuzz_save_readers fuzz_scene_file
	mkdir -p build/fuzz/corpus/save_state build/fuzz/corpus/save_readers build/fuzz/corpus/scene_file
	build/fuzz/fuzz/fuzz_save_state -runs=$(FUZZ_RUNS) build/fuzz/corpus/save_state fuzz/corpus/save_state
	build/fuzz/fuzz/fuzz_save_readers -runs=$(FUZZ_RUNS) build/fuzz/corpus/save_readers fuzz/corpus/save_readers
	build/fuzz/fuzz/fuzz_scene_file -runs=$(FUZZ_RUNS) build/fuzz/corpus/scene_file fuzz/corpus/scene_file

# The player build as a Debian package (build/release/citydrive_*.deb).
package:
	scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target citydrive
	cd build/release && cpack

# The browser build: a static site in build/web (see README.md). Its tools come from scripts/install-web-deps;
# the libraries are built from Debian's source packages into build/web-deps once.
web-deps:
	scripts/install-web-deps

web: web-deps
	scripts/build-web

# Plays build/web in a browser at http://127.0.0.1:8080/ (PORT=... for another port).
serve-web: web
	scripts/serve-web

# The logic's tests built for wasm under node, then the browser tests in chromium.
test-web: web
	scripts/test-web

# web_frame/1280x720, web_frame/phone, load time and download size in headless chromium.
bench-web: web
	node tests/web/bench.js

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
