#!/bin/sh
# A test whose tool is missing: skipped (77), or a failure under CI=true.
#   missing_tool.sh WHAT TOOL
if [ "${CI:-}" = true ]; then
    echo "FAILED: $1: $2 not found (CI=true)"
    exit 1
fi
echo "SKIPPED: $1: $2 not found"
exit 77
