# Cinecue: `make run` and `make test` are all a person needs on a fresh Debian 12 machine.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run test bench package fuzz demo clean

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

# A Debian package of the app in $(BUILD)/package (cinecue_<version>_<architecture>.deb).
package: build
	cd $(BUILD) && cpack -G DEB

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz:
	@bash scripts/install-deps --fuzz
	@if [ ! -f $(FUZZ_BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCINECUE_FUZZ=ON -DCINECUE_BENCH=OFF; \
	fi
	cmake --build $(FUZZ_BUILD) --parallel $(JOBS) --target fuzz_ingest
	mkdir -p $(FUZZ_BUILD)/corpus
	cp -n tests/data/*.srt $(FUZZ_BUILD)/corpus/ 2>/dev/null || true
	python3 fuzz/make-seeds.py $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/bin/fuzz_ingest -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 -max_len=65536 \
	  -print_final_stats=1 $(FUZZ_BUILD)/corpus

# The app against the stand-in service on loopback (tools/standin), through the interface chosen in its
# settings (the REST API unless changed there), or the one DEMO_PROVIDER names (rest or xmlrpc).
# STANDIN_ARGS passes misbehaviour options, e.g. make demo STANDIN_ARGS="--allowance 0".
DEMO_PORT    ?= 8765
STANDIN_ARGS ?=
DEMO_PROVIDER ?=
demo: build
	@log=$$(mktemp); \
	$(BUILD)/bin/cinecue-standin --port $(DEMO_PORT) $(STANDIN_ARGS) >$$log & standin=$$!; \
	trap 'kill $$standin 2>/dev/null; rm -f $$log' EXIT INT TERM; \
	for i in $$(seq 100); do grep -q '^Listening on' $$log && break; kill -0 $$standin 2>/dev/null || exit 1; sleep 0.1; done; \
	cat $$log; \
	CINECUE_SUBTITLE_SERVICE_URL=http://127.0.0.1:$(DEMO_PORT)/xml-rpc \
	CINECUE_POSTER_SERVICE_BASE=http://127.0.0.1:$(DEMO_PORT)/ \
	CINECUE_REST_SERVICE_URL=http://127.0.0.1:$(DEMO_PORT)/api/v1 \
	CINECUE_REST_API_KEY=standin-key \
	$(if $(DEMO_PROVIDER),CINECUE_SUBTITLE_PROVIDER=$(DEMO_PROVIDER)) \
	$(BUILD)/bin/cinecue $(ARGS)

clean:
	rm -rf $(BUILD)
