#!/bin/sh
# The speed report of `make bench`: time per frame of a held note against a
# peer instrument, instance and program-change costs, and instructions per
# frame counted by callgrind. Instructions are counted for 1 s and for 3 s
# of audio and the difference is divided by the extra frames, so start-up
# and run-in cancel out; unlike a time, this is repeatable on a busy machine.
# usage: speed_report.sh SPEED_TOOL PLUGIN PEER
set -e
TOOL="$1"
PLUGIN="$2"
PEER="$3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

collected() { # workload seconds plugin -> "frames instructions"
  valgrind --tool=callgrind --callgrind-out-file="$WORK/out" "$TOOL" play "$3" "$1" "$2" \
    >"$WORK/play" 2>"$WORK/log"
  frames=$(sed -n 's/^frames \([0-9]*\).*/\1/p' "$WORK/play")
  instructions=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$WORK/log")
  echo "$frames $instructions"
}

perframe() { # workload plugin
  set -- "$1" "$2" "$(collected "$1" 1 "$2")" "$(collected "$1" 3 "$2")"
  echo "$3 $4" | awk '{ printf "%.1f", ($4 - $2) / ($3 - $1) }'
}

echo "== time (CPU time per frame, fastest of 5 rounds)"
"$TOOL" compare "$PLUGIN" "$PEER" 10
echo "== instance and program change"
"$TOOL" startup "$PLUGIN"
echo "== instructions per frame (callgrind, 3 s minus 1 s of audio at 44.1 kHz)"
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed"
  exit 1
fi
held=$(perframe held "$PLUGIN")
peer=$(perframe held "$PEER")
echo "held note:               $held   (peer $peer)"
echo "every feature on:        $(perframe features "$PLUGIN")"
echo "held note, 1-frame blocks: $(perframe frames "$PLUGIN")"
