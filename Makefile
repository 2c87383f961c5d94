# Front door of the toolbox. Every target configures and builds what it needs.
BUILD    := build
NATIVE   := $(BUILD)/native
SANITIZE := $(BUILD)/sanitize
JOBS     ?= $(shell nproc)
CMAKE    := cmake
CTEST    := ctest

.PHONY: all deps native sanitize test test-native test-sanitize demo bench clean

all: native

deps:
	@scripts/install-deps

native: deps
	@$(CMAKE) -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(CMAKE) --build $(NATIVE) -j $(JOBS)

sanitize: deps
	@$(CMAKE) -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFSX_SANITIZE=ON \
	    -DFSX_BUILD_BENCH=OFF -DFSX_BUILD_OCTAVE=OFF -DFSX_MEX_OUTPUT_DIR=$(abspath $(SANITIZE))/mex >/dev/null
	@$(CMAKE) --build $(SANITIZE) -j $(JOBS)

test-native: native
	@$(CTEST) --test-dir $(NATIVE) --output-on-failure -j $(JOBS)

test-sanitize: sanitize
	@$(CTEST) --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

test: test-native test-sanitize

demo: native
	@$(NATIVE)/examples/fsx_native_demo

bench: native
	@$(NATIVE)/bench/fsx_bench

clean:
	rm -rf $(BUILD)
