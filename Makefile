# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD) $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The benchmarks include the response graph's, so this build has the Qt layers.
bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDSP_CORE_ONLY=OFF > /dev/null
	@cmake --build build-bench -j $(JOBS) --target benchmarks
	@scripts/run-benchmarks build-bench

fuzz: deps
	@CXX=clang++-14 CC=clang-14 cmake -S . -B build-fuzz -G Ninja -DDSP_FUZZ=ON -DDSP_CORE_ONLY=ON \
	  -DDSP_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build build-fuzz -j $(JOBS)

# The release .deb, checked (scripts/build-package).
package:
	@scripts/build-package

clean:
	rm -rf build build-* 
