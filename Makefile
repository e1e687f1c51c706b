# Quick start: `make run` builds the window alone and starts it, `make test` builds everything and
# runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local

.PHONY: setup build window run test asan-test bench install deb clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The window and what it reads at run time (skin, translations), without the command line, the
# tests and the benchmarks: a first start waits for a third of the build steps.
window: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target pictavo

run: window
	$(BUILD)/app/pictavo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan-test: setup
	$(MAKE) build BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DPICTAVO_SANITIZE=ON"
	cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	bash bench/all.sh $(BUILD)

# `make install PREFIX=DIR` installs the programs, data, manual pages and the codec package.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the programs (installed under /usr), left in $(BUILD)/.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf build build-asan
