# Entry points; see README.md. JOBS=n sets the parallel jobs of building,
# testing and fuzzing (all cores by default).
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_SAN ?= build-sanitize
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 10

.PHONY: setup configure build test demo test-sanitize build-sanitize fuzz bench clean

setup:
	@bash scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

demo: build
	bash scripts/run-demo $(BUILD)

# The sanitized suite is built with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer); the same build carries the fuzz targets.
$(BUILD_SAN)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKYT_SANITIZE=ON -DKYT_FUZZ=ON -DKYT_BENCH=OFF $(CMAKE_FLAGS)

build-sanitize: setup $(BUILD_SAN)/build.ninja
	cmake --build $(BUILD_SAN) -j $(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD_SAN) -j $(JOBS) --output-on-failure --timeout 600

fuzz: build-sanitize
	bash scripts/run-fuzzers $(BUILD_SAN) $(FUZZ_SECONDS) $(JOBS)

bench: build
	bash scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
