#!/bin/sh
# Runs every test suite: native, sanitizers, and the Windows builds under
# wine. Editor tests open real windows, so a virtual X display is started
# when none is there. Keeps going after a failing suite so that one run shows
# every failure.
BUILD="$1"
status=0

if [ -z "$DISPLAY" ] && command -v Xvfb >/dev/null 2>&1; then
  for number in 91 92 93 94 95 96 97 98 99; do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$number"
    break
  done
  i=0
  while [ $i -lt 50 ] && [ ! -e "/tmp/.X11-unix/X${DISPLAY#:}" ]; do sleep 0.1; i=$((i + 1)); done
  trap 'kill $XVFB_PID 2>/dev/null' EXIT
fi

for suite in linux asan tsan win32 win64; do
  if [ -d "$BUILD/$suite" ]; then
    echo "== $suite"
    ctest --test-dir "$BUILD/$suite" --output-on-failure -j2 || status=1
  fi
done
exit $status
