# The two commands a fresh Debian machine needs: `make run` and `make test`.
# Everything else here is what those two are made of.

BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-release
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# ARM cross builds under qemu-user (tools/cross/arm.sh): one tree per architecture.
ARM_BUILD  ?= build-arm
ARM_ARCH   ?= armhf arm64 armel

.PHONY: all deps build run test test-asan test-fuzz test-arm test-armv4t package bench fuzz screenshots reset-progress clean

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
	@$(MAKE) --no-print-directory test-fuzz
	@$(MAKE) --no-print-directory test-arm ARM_ARCH="armhf arm64"
	@$(MAKE) --no-print-directory test-armv4t
	@$(MAKE) --no-print-directory test-asan

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVARON_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

test-arm: build
	@sh tools/cross/arm.sh test $(BUILD) $(ARM_BUILD) $(JOBS) $(ARM_ARCH)

# The console's CPU: the game and its library built for ARMv4T, code checked.
test-armv4t: build
	@sh tools/cross/armv4t.sh $(BUILD) $(ARM_BUILD) $(JOBS)

package: build
	@sh tools/cross/arm.sh package $(BUILD) $(ARM_BUILD) $(JOBS) $(ARM_ARCH)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@sh bench/run.sh $(BENCH_BUILD)

test-fuzz: deps
	@sh tests/fuzz/run.sh short

fuzz: deps
	@sh tests/fuzz/run.sh long

screenshots: build
	@sh tools/replay/screenshots.sh $(BUILD)

reset-progress: build
	cp $(BUILD)/content/puzzles.dat $(BUILD)/game/puzzles.dat

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) build-fuzz $(ARM_BUILD)
