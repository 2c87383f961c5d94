# Front door of the toolbox. Every target configures and builds what it needs.
BUILD    := build
NATIVE   := $(BUILD)/native
SANITIZE := $(BUILD)/sanitize
JOBS     ?= $(shell nproc)
CMAKE    := cmake
CTEST    := ctest
OCTAVE   := octave-cli --no-gui --norc --no-history --silent

.PHONY: all deps native sanitize test test-native test-sanitize demo dist bench clean

all: native

deps:
	@scripts/install-deps

native: deps
	@$(CMAKE) -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release \
	    -DFSX_MEX_OUTPUT_DIR=$(abspath $(BUILD))/mex >/dev/null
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

# The report and four plots (build/demo/*.png) of a built-in record, or of one's own:
# make demo SIGNAL=path.csv FS=rate
demo: native
	@FSX_MEX_DIR=$(abspath $(BUILD))/mex/octave FSX_DEMO_OUT=$(abspath $(BUILD))/demo \
	    FSX_SIGNAL="$(SIGNAL)" FSX_FS="$(FS)" $(OCTAVE) matlab/examples/demo.m

# build/dist/<name>-<version>.zip with the files of all three hosts, then the zip is tried
# from a fresh folder with only addpath.
dist: native
	@$(CMAKE) -S . -B $(BUILD)/win64 --toolchain cmake/mingw-w64-x86_64.cmake \
	    -DFSX_MEX_OUTPUT_DIR=$(abspath $(BUILD))/mex >/dev/null
	@$(CMAKE) --build $(BUILD)/win64 -j $(JOBS) --target corvane_win64 pellator_win64 \
	    lindquay_win64 orbisk_win64
	@scripts/make-dist $(BUILD)/mex $(BUILD)/dist

bench: native
	@$(NATIVE)/bench/fsx_bench

clean:
	rm -rf $(BUILD)
