# Entry points for people: `make play` and `make test` set up, build and run.
.PHONY: setup build play test test-sanitize bench fuzz clean

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

setup:
	bash scripts/setup

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

play: build
	./build/default/app/bombtrail

# The full test suite, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# SOAK_LEVELS autoplayed levels in a row in the sanitizer build, stopping at the first
# level not won, crash, hang or sanitizer report.
SOAK_LEVELS ?= 30
.PHONY: soak
soak: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	python3 scripts/soak.py --levels $(SOAK_LEVELS)

# Every content file, scene and level loaded headless (sanitizer build); each
# problem told with its file, entry and field; fails on any.
.PHONY: check-content
check-content: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS) --target bombtrail
	./build/sanitize/app/bombtrail --check-content content

bench: build
	./build/default/bench/bombtrail_bench

# Every fuzz target (fuzz/) for FUZZ_SECONDS seconds each, built with clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz.
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build

# The game for a phone's browser: sets up the WebAssembly toolchain and
# libraries (once, under ~/.cache/bombtrail-web), then builds build/web/.
.PHONY: web web-serve test-web
web:
	JOBS=$(JOBS) bash scripts/web/build

# Serves build/web/ on 127.0.0.1 (PORT=8780 by default) and prints the address.
web-serve:
	bash scripts/web/serve

# Headless Chromium on an emulated phone plays the page; screenshots in build/web-test/.
test-web: web
	bash scripts/web/test
