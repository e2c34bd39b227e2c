#!/bin/sh
# Runs every test suite: native, sanitizers, and the Windows builds under wine.
# Keeps going after a failing suite so that one run shows every failure.
BUILD="$1"
status=0
for suite in linux asan tsan win32 win64; do
  if [ -d "$BUILD/$suite" ]; then
    echo "== $suite"
    ctest --test-dir "$BUILD/$suite" --output-on-failure -j2 || status=1
  fi
done
exit $status
