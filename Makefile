# The two commands a fresh Debian machine needs: `make run` and `make test`.
# Everything else here is what those two are made of.

BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-release
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
# ARM cross builds under qemu-user (platform/arm/arm.sh): one tree per architecture.
ARM_BUILD  ?= build-arm
ARM_ARCH   ?= armhf arm64 armel
# The console's own CPU (platform/console/console.sh): its toolchain and libraries are
# built once from Debian's source packages and kept in CONSOLE_CACHE.
# CONSOLE_THREADS=no: SDL built without threads (for a kernel without them; its
# sound fed from the frame loop), in a tree of its own.
CONSOLE_THREADS ?= yes
ifeq ($(CONSOLE_THREADS),no)
CONSOLE_BUILD ?= build-console-threadless
else
CONSOLE_BUILD ?= build-console
endif
CONSOLE_OABI_BUILD ?= build-console-oabi
CONSOLE_CACHE ?= $(HOME)/.cache/delvaron-console
CONSOLE = CONSOLE_THREADS=$(CONSOLE_THREADS) sh platform/console/console.sh
# The port for ARM Linux handhelds (platform/port): its compilers, libraries and builds.
PORT_BUILD ?= build-port
# The Debian roots the ARM builds and the port use (compilers, sysroots), unpacked
# once for the machine and shared by every clone (platform/common/debian.sh); the
# builds only link to them. `make clean` leaves them; rm -rf removes them.
ROOTS_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/delvaron-roots
export ROOTS_CACHE

# One line per stage on the terminal; each stage's whole output goes to the log,
# which is shown when the stage fails.
# Our own builds keep warnings as errors and build the benchmarks; a packager's
# plain cmake has neither (docs/desktop.md).
OURS = -DDELVARON_WERROR=ON -DDELVARON_BENCH=ON
LOG  = $(BUILD)/build.log
STEP = sh tools/step.sh $(LOG)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(OURS)

.PHONY: all deps deps-game game game-built build run check test test-asan test-fuzz test-web web test-arm test-armv4t console test-console console-package console-oabi test-console-oabi test-console-oabi-kernel console-oabi-package package port test-port bench fuzz screenshots reset-progress \
	install uninstall deb test-deb clean

all: build

# Every package: the tests, tools and other platforms too. deps-game: only the game's.
deps:
	@sh tools/deps.sh

deps-game:
	@sh tools/deps.sh game

# Only what the game needs: the program, its art and sounds, the proven puzzle set.
# A first configure here leaves the tests out, so no test package is needed yet.
game: deps-game
	@$(MAKE) --no-print-directory game-built

# The same without looking for packages: for `make install`, which never installs
# any (a tree not yet configured is configured here, with what is on the system).
game-built:
	@mkdir -p $(BUILD) && : > $(LOG)
	@[ -f $(BUILD)/CMakeCache.txt ] || $(STEP) "configuring" $(CONFIGURE) -DDELVARON_GAME_ONLY=ON
	@grep -q '^DELVARON_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || $(STEP) "configuring" $(CONFIGURE)
	@$(STEP) "building" cmake --build $(BUILD) -j $(JOBS) --target delvaron_lib artgen puzzletool
	@$(STEP) "drawing the art" cmake --build $(BUILD) -j $(JOBS) --target game_data
	@$(STEP) "proving the puzzles" cmake --build $(BUILD) -j $(JOBS) --target game_puzzles
	@$(STEP) "linking the game" cmake --build $(BUILD) -j $(JOBS) --target delvaron

# Everything else: the tests, the tools, the benchmarks.
build: deps game
	@! grep -q '^DELVARON_GAME_ONLY:BOOL=ON' $(BUILD)/CMakeCache.txt || $(STEP) "configuring the tests" $(CONFIGURE) -DDELVARON_GAME_ONLY=OFF
	@$(STEP) "building the tests and tools" cmake --build $(BUILD) -j $(JOBS)

run: game
	@cd $(BUILD)/game && ./delvaron

# The quick loop while working: the host build's tests only, a few minutes.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Everything: the host build, then every suite as a stage of its own, LANES
# stages at once, each building and testing with STAGE_JOBS jobs: the host
# tests, the browser, fuzz, ARM, port, console, sanitizer and Debian package
# runs. One line per stage as it ends; the logs and times are in
# $(BUILD)/stages. The console's three suites run one after another (the
# libraries they build once share a cache), and only where its toolchain is
# built; the package's only as root (it enters its Debian root with chroot).
NPROC      := $(shell nproc 2>/dev/null || echo 2)
LANES      ?= $(shell l=$$(($(NPROC) / 3)); [ $$l -ge 2 ] || l=2; [ $$l -le 4 ] || l=4; echo $$l)
STAGE_JOBS ?= $(shell echo $$((($(NPROC) + $(LANES) - 1) / $(LANES) + 1)))
STAGES     = $(BUILD)/stages
# A stage's make: the host build is done by then, and stays untouched.
STAGE      = sh tools/stage.sh $(STAGES)
STAGE_MAKE = $(MAKE) --no-print-directory HOST_BUILT=yes JOBS=$(STAGE_JOBS)
# Longest first, so that the short ones fill the gaps at the end; the console's
# three (one make target, so that they follow each other in one lane) first
# of all.
TEST_STAGES = stage-console stage-arm-arm64 stage-arm-armhf \
	stage-deb stage-asan stage-port stage-web stage-fuzz stage-host stage-armv4t

test: build
	@rm -rf $(STAGES) && mkdir -p $(STAGES) && date +%s > $(STAGES)/started
	@echo "make test: $(words $(TEST_STAGES)) stages, $(LANES) at once, $(STAGE_JOBS) jobs each; logs in $(STAGES)"
	@$(MAKE) --no-print-directory -k -j $(LANES) $(TEST_STAGES); status=$$?; \
		echo "make test: $$([ $$status -eq 0 ] && echo passed || echo FAILED) in $$((($$(date +%s) - $$(cat $(STAGES)/started)) / 60)) min"; \
		exit $$status

# When the host build is done (HOST_BUILT=yes, as the stages are run) the
# targets below do not start it again: several stages at once must not run
# make on one build tree.
ifeq ($(HOST_BUILT),yes)
NEEDS_BUILD =
NEEDS_DEPS  =
else
NEEDS_BUILD = build
NEEDS_DEPS  = deps
endif

.PHONY: $(TEST_STAGES)
CONSOLE_CHECK = sh platform/console/toolchain.sh --check $(CONSOLE_CACHE) 8 >/dev/null 2>&1
stage-host:
	@$(STAGE) host sh -c 'cd $(BUILD) && ctest --output-on-failure -j $(STAGE_JOBS)'
stage-web:
	@$(STAGE) browser $(STAGE_MAKE) test-web
stage-fuzz:
	@$(STAGE) fuzz $(STAGE_MAKE) test-fuzz
stage-arm-arm64 stage-arm-armhf:
	@$(STAGE) $(@:stage-%=%) $(STAGE_MAKE) test-arm ARM_ARCH=$(@:stage-arm-%=%)
stage-armv4t:
	@$(STAGE) armv4t $(STAGE_MAKE) test-armv4t
stage-port:
	@$(STAGE) port $(STAGE_MAKE) test-port
stage-asan:
	@$(STAGE) sanitizers $(STAGE_MAKE) test-asan
stage-deb:
	@if [ "$$(id -u)" -eq 0 ]; then $(STAGE) deb $(STAGE_MAKE) test-deb; \
	else echo "deb                    skipped: it enters its Debian root with chroot, as root (sudo make test-deb)"; fi
stage-console:
	@if $(CONSOLE_CHECK); then \
		$(STAGE) console $(STAGE_MAKE) test-console; one=$$?; \
		$(STAGE) console-threadless $(STAGE_MAKE) test-console CONSOLE_THREADS=no; two=$$?; \
		$(STAGE) console-oabi $(STAGE_MAKE) test-console-oabi; three=$$?; \
		[ $$one -eq 0 ] && [ $$two -eq 0 ] && [ $$three -eq 0 ]; \
	else echo "console                skipped: its toolchain is not built in $(CONSOLE_CACHE) (make console builds it once, 10 to 25 minutes)"; fi

test-asan: $(NEEDS_DEPS)
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVARON_SANITIZE=ON $(OURS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

# The game as a static site in $(WEB_BUILD)/site, built by emscripten from the
# art and puzzle set of the desktop build.
web: $(NEEDS_BUILD)
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DDELVARON_HOST_BUILD=$(abspath $(BUILD)) $(OURS) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser tests: the replay scripts give the desktop's screenshots, and the
# real page is played with key and touch events, in headless Chromium.
test-web: web
	@python3 tests/web/run.py $(BUILD) $(WEB_BUILD)

test-arm: $(NEEDS_BUILD)
	@sh platform/arm/arm.sh test $(BUILD) $(ARM_BUILD) $(JOBS) $(ARM_ARCH)

# The console's CPU: the game and its library built for ARMv4T, code checked.
test-armv4t: $(NEEDS_BUILD)
	@sh platform/arm/armv4t.sh $(BUILD) $(ARM_BUILD) $(JOBS)

# The console (GP2X): the game, the replay runner and the tests built for ARMv4T
# against musl, all static; the suite run on qemu's ARMv4T CPU; the SD card package.
console: build
	@$(CONSOLE) build $(BUILD) $(CONSOLE_BUILD) $(CONSOLE_CACHE) $(JOBS)

test-console: $(NEEDS_BUILD)
	@$(CONSOLE) test $(BUILD) $(CONSOLE_BUILD) $(CONSOLE_CACHE) $(JOBS)

console-package: build
	@$(CONSOLE) package $(BUILD) $(CONSOLE_BUILD) $(CONSOLE_CACHE) $(JOBS)

# The same for the console's own kernel, Linux 2.4 with the old ARM system calls
# (platform/console/oabi): its test also holds every system call the suite makes to
# the calls that kernel has; test-console-oabi-kernel runs only the kernel test.
console-oabi: build
	@$(CONSOLE) build $(BUILD) $(CONSOLE_OABI_BUILD) $(CONSOLE_CACHE) $(JOBS) oabi

test-console-oabi: $(NEEDS_BUILD)
	@$(CONSOLE) test $(BUILD) $(CONSOLE_OABI_BUILD) $(CONSOLE_CACHE) $(JOBS) oabi

test-console-oabi-kernel: build
	@$(CONSOLE) kernel $(BUILD) $(CONSOLE_OABI_BUILD) $(CONSOLE_CACHE) $(JOBS) oabi

console-oabi-package: build
	@$(CONSOLE) package $(BUILD) $(CONSOLE_OABI_BUILD) $(CONSOLE_CACHE) $(JOBS) oabi

package: build
	@sh platform/arm/arm.sh package $(BUILD) $(ARM_BUILD) $(JOBS) $(ARM_ARCH)

# The port for today's ARM Linux handhelds, in the ports format their firmwares
# use: $(PORT_BUILD)/delvaron.zip, for arm64 and armhf (docs/port.md).
port: deps game
	@sh platform/port/build.sh $(BUILD) $(PORT_BUILD) $(JOBS)
	@sh platform/port/zip.sh $(BUILD) $(PORT_BUILD) $(PORT_BUILD)/delvaron.zip

# The port on a firmware-like root under qemu-user: played, saved, ended by the
# exit hotkey, at every common screen size; its libraries and its bytes checked.
test-port: $(NEEDS_BUILD)
	@sh platform/port/port_test.sh $(BUILD) $(PORT_BUILD) $(JOBS)

# The console build is counted on qemu's ARMv4T model, besides the x86-64 figures.
bench: deps web console
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(OURS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@sh bench/run.sh $(BENCH_BUILD) $(abspath $(WEB_BUILD)) $(abspath $(CONSOLE_BUILD))/build

test-fuzz: $(NEEDS_DEPS)
	@JOBS=$(JOBS) sh tests/fuzz/run.sh short

fuzz: deps
	@sh tests/fuzz/run.sh long

screenshots: build
	@sh tools/replay/screenshots.sh $(BUILD)

reset-progress: game
	cp $(BUILD)/content/puzzles.dat $(BUILD)/game/puzzles.dat

# PREFIX (default /usr/local) and DESTDIR as usual. The player's progress lives in
# $XDG_DATA_HOME/delvaron, which neither of these ever touches.
# It never installs system packages: on a configured tree it only builds what is
# missing and installs.
install: game-built
	@$(STEP) "installing into $(DESTDIR)$(PREFIX)" env DESTDIR="$(DESTDIR)" sh platform/desktop/install.sh $(BUILD) $(PREFIX)

# The Debian package, built in a clean Debian root as a build daemon builds it,
# lintian clean: $(DEB_OUT)/delvaron_*.deb (docs/desktop.md). Needs root.
DEB_OUT ?= build-deb
deb:
	@JOBS=$(JOBS) sh platform/desktop/deb.sh . $(DEB_OUT)

# Built twice, at two paths, the same bytes; installed in the root with dpkg and
# started there on a headless X server.
test-deb:
	@JOBS=$(JOBS) sh platform/desktop/deb_test.sh . $(DEB_OUT)

uninstall: game-built
	@sh platform/desktop/uninstall.sh $(BUILD) "$(DESTDIR)$(PREFIX)"

clean:
	rm -rf $(BUILD) $(DEB_OUT) $(ASAN_BUILD) $(BENCH_BUILD) $(WEB_BUILD) build-fuzz $(ARM_BUILD) $(PORT_BUILD) $(CONSOLE_BUILD) build-console build-console-threadless $(CONSOLE_OABI_BUILD)
