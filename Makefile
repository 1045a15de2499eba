# The two commands a fresh Debian machine needs: `make run` and `make test`.
# Everything else here is what those two are made of.

BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-release
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test test-asan test-fuzz test-web web bench fuzz screenshots reset-progress clean

all: build

deps:
	@sh tools/deps.sh

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./delvaron

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-web
	@$(MAKE) --no-print-directory test-fuzz
	@$(MAKE) --no-print-directory test-asan

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVARON_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

# The game as a static site in $(WEB_BUILD)/site, built by emscripten from the
# art and puzzle set of the desktop build. Debian's emcc wants Debian's node modules.
export NODE_PATH := /usr/share/nodejs

web: build
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DDELVARON_HOST_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser tests: the replay scripts give the desktop's screenshots, and the
# real page is played with key and touch events, in headless Chromium.
test-web: web
	@python3 tests/web/run.py $(BUILD) $(WEB_BUILD)

bench: deps web
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@sh bench/run.sh $(BENCH_BUILD) $(abspath $(WEB_BUILD))

test-fuzz: deps
	@sh tests/fuzz/run.sh short

fuzz: deps
	@sh tests/fuzz/run.sh long

screenshots: build
	@sh tools/replay/screenshots.sh $(BUILD)

reset-progress: build
	cp $(BUILD)/content/puzzles.dat $(BUILD)/game/puzzles.dat

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(WEB_BUILD) build-fuzz
