#!/bin/sh
# Runs one Octave test script against the built .mex files.
#   run_octave_test.sh OCTAVE_CLI MEX_DIR TEST_DIR TEST_NAME [MEX_NAME...]
# Exit 77 (skipped) when octave-cli or a needed .mex file is missing; under CI=true that
# is a failure instead.
octave=$1 mexdir=$2 testdir=$3 name=$4
shift 4

missing() {
    if [ "$CI" = "true" ]; then
        echo "$1 (required under CI)" >&2
        exit 1
    fi
    echo "$1: skipped" >&2
    exit 77
}

[ -x "$octave" ] || missing "octave-cli not found"
for mex in "$@"; do
    [ -f "$mexdir/$mex.mex" ] || missing "$mexdir/$mex.mex not built (mkoctfile missing?)"
done

# --no-history: saving the history fails at exit in a sandbox and spoils the output.
exec "$octave" --no-gui --norc --no-history --silent \
    --eval "addpath('$mexdir'); addpath('$testdir'); $name"
