# Cinecue: `make run` and `make test` are all a person needs on a fresh Debian 12 machine.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run test bench fuzz demo clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS); \
	elif [ -n "$(CMAKE_ARGS)" ]; then \
	  cmake -S . -B $(BUILD) $(CMAKE_ARGS); \
	fi

build: configure
	cmake --build $(BUILD) --parallel $(JOBS)

run: build
	$(BUILD)/bin/cinecue $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)

bench: build
	@set -e; for b in $(BUILD)/bin/bench_*; do echo "== $$(basename $$b)"; $$b; done

clean:
	rm -rf $(BUILD)
