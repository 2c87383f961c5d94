#!/usr/bin/env bash
# scripts/test-summary on made-up results of the three trees: the one line and its status.
#   test_test_summary.sh SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

junit() {  # junit FILE TESTS FAILURES SKIPPED: a testsuite element as ctest writes it
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)"\n\ttests="%s"\n\tfailures="%s"\n\tdisabled="0"\n\tskipped="%s"\n\thostname=""\n\t>\n</testsuite>\n' \
        "$2" "$3" "$4" >"$1"
}

failures=0
# case: setup commands, then the line and the exit status expected
check() {
    local label=$1 expected=$2 status=$3
    local got code=0
    got=$("$script" "$work/r" native sanitize win64 2>/dev/null) || code=$?
    if [ "$got" != "$expected" ] || [ "$code" -ne "$status" ]; then
        echo "FAILED: $label: '$got' (status $code), expected '$expected' (status $status)"
        failures=$((failures + 1))
    fi
}
fresh() { rm -rf "$work/r"; mkdir "$work/r"; }

fresh; junit "$work/r/native.xml" 300 0 0; junit "$work/r/sanitize.xml" 250 0 0
junit "$work/r/win64.xml" 60 0 0
check "all pass" "610 passed, 0 failed" 0
fresh; junit "$work/r/native.xml" 300 2 0; junit "$work/r/sanitize.xml" 250 0 0
junit "$work/r/win64.xml" 60 1 0
check "failures add up" "607 passed, 3 failed" 1
fresh; junit "$work/r/native.xml" 300 0 0; junit "$work/r/sanitize.xml" 250 0 0
touch "$work/r/win64.skipped"
check "win64 tree without mingw" "550 passed, 0 failed, 1 skipped" 0
fresh; junit "$work/r/native.xml" 300 0 12; junit "$work/r/sanitize.xml" 250 0 0
junit "$work/r/win64.xml" 60 0 0
check "tests skipped for a missing tool" "598 passed, 0 failed, 12 skipped" 0
fresh; junit "$work/r/native.xml" 300 0 0; junit "$work/r/win64.xml" 60 0 0
check "a tree that ran nothing" "360 passed, 1 failed" 1
[ "$failures" -eq 0 ] && echo "test-summary: 5 cases as expected"
exit $((failures > 0))
