#!/bin/bash
# lmms_test.sh render|chunk PLUGIN.dll K77S NATIVE_PLUGIN.so
#
# The 32-bit Windows DLL inside the real LMMS 1.2.2 (Debian's lmms:i386 with
# lmms-vst-server:i386: VeSTige runs the DLL in wine), headless (`lmms -r`
# on a private Xvfb), checked against k77s with the native plug-in built from
# the same sources:
#   render  a song of 12 notes rendered by LMMS equals
#           `k77s render --fixed-blocks --block 256` of the song as LMMS places
#           it, sample for sample (LMMS processes 256-frame blocks with
#           sample-accurate events).
#   chunk   a project whose VeSTige state is a bank chunk (12 different
#           key-class sounds, built by `k77s bank build`) renders as k77s does
#           with that bank, and not as a fresh instance: the project reloads
#           all twelve sounds.
# Exit 0 on success, 77 (skipped) when LMMS with its VST server is not
# installed or the DLL is not built, 1 on failure.
set -u
TAG=lmms-test
. "$(dirname "$0")/lib.sh"
COMMON=$(dirname "$HERE")
export PYTHONDONTWRITEBYTECODE=1
RATE=44100

[ $# = 4 ] || fail "usage: lmms_test.sh render|chunk PLUGIN.dll K77S NATIVE_PLUGIN.so"
mode=$1; plug=$(abs "$2"); k77s=$3; native=$4
if ! command -v "$LMMS_BIN" >/dev/null 2>&1 || [ ! -e /usr/lib/i386-linux-gnu/lmms/RemoteVstPlugin.exe.so ]; then
	say "skipped: LMMS with its VST server is not installed (lmms:i386, lmms-vst-server:i386)"
	exit 77
fi
if [ ! -f "$plug" ]; then
	say "skipped: the 32-bit DLL is not built ($plug; make win32)"
	exit 77
fi
[ -x "$k77s" ] || fail "no k77s at $k77s"
need_tools wine wineserver "$PY"

make_tmp
"$PY" "$COMMON/song_tools.py" song "$TMP/song.mid" || fail "writing the song"
"$PY" "$HERE/mid2mmp.py" "$TMP/song.mid" "$plug" "$TMP/song.mmp" --rate $RATE --tail 2 --info "$TMP/info" \
	--quantized-mid "$TMP/as_lmms.mid" 2>"$TMP/mid2mmp.log" || fail "mid2mmp: $(tail -2 "$TMP/mid2mmp.log")"
# shellcheck disable=SC1091
. "$TMP/info"

# k77s_render OUT.wav [ARGS...]: the song as LMMS places it, LMMS's blocks
k77s_render() {
	local out=$1
	shift
	"$k77s" render "$TMP/as_lmms.mid" -o "$TMP/full.wav" --plugin "$native" "$@" --format float --fixed-blocks \
		--block 256 --rate $RATE --tail 2 >"$TMP/k77s.log" 2>&1 || fail "k77s render: $(tail -2 "$TMP/k77s.log")"
	"$PY" "$COMMON/wavtool.py" trim "$TMP/full.wav" "$out" "$END_FRAME" >/dev/null || fail "trim"
}

# lmms_render PROJECT.mmp OUT.wav
lmms_render() {
	(cd "$TMP" && timeout -k 10 "$LMMS_TIMEOUT" "${LMMS_CMD[@]}" -r "$1" -o "$TMP/r.wav" -f wav -a -s $RATE -x 1 \
		</dev/null >"$TMP/r.log" 2>&1)
	local rc=$? problems
	problems=$(log_problems "$TMP/r.log")
	[ -z "$problems" ] || { echo "$problems" | sed "s/^/$TAG: log: /"; fail "LMMS or the plug-in reported a fault"; }
	[ $rc = 0 ] || fail "lmms -r exited with $rc: $(tail -3 "$TMP/r.log")"
	grep -q "unique ID:" "$TMP/r.log" || fail "VeSTige did not load the plug-in"
	"$PY" "$COMMON/wavtool.py" trim "$TMP/r.wav" "$2" "$END_FRAME" >/dev/null || fail "LMMS wrote no WAV"
}

# lmms_matches PROJECT.mmp EXPECTED.wav WHAT: LMMS renders the project into
# $TMP/lmms.wav equal to EXPECTED.wav sample for sample, and audible. LMMS
# runs its note handles and the instrument on worker threads, and in a few
# renders out of a hundred a note-off reaches the instrument one block late
# (its release starts 256 frames later); a second render tells that apart
# from a fault, which differs every time.
lmms_matches() {
	local result attempt
	for attempt in 1 2; do
		lmms_render "$1" "$TMP/lmms.wav"
		if result=$("$PY" "$COMMON/wavtool.py" cmp "$TMP/lmms.wav" "$2" --audible); then
			say "$3: $result"
			return 0
		fi
		say "render $attempt differs: $3: $result"
	done
	fail "$3: $result"
}

start_xvfb
ensure_prefix
write_config none
lmms_cmd

case $mode in
render)
	k77s_render "$TMP/k77s.wav"
	lmms_matches "$TMP/song.mmp" "$TMP/k77s.wav" "LMMS vs k77s --fixed-blocks --block 256" ;;
chunk)
	"$PY" "$COMMON/song_tools.py" sheet "$TMP/edited.toml"
	"$k77s" bank build "$TMP/edited.toml" -o "$TMP/edited.fxb" >"$TMP/k77s.log" 2>&1 ||
		fail "k77s bank build: $(cat "$TMP/k77s.log")"
	"$PY" "$COMMON/song_tools.py" mmp-chunk "$TMP/song.mmp" "$TMP/edited.fxb" "$TMP/chunk.mmp" || fail "adding the chunk"
	k77s_render "$TMP/k77s-edited.wav" --bank "$TMP/edited.fxb"
	k77s_render "$TMP/k77s-fresh.wav"
	lmms_matches "$TMP/chunk.mmp" "$TMP/k77s-edited.wav" "project with the bank chunk vs k77s with the bank"
	if "$PY" "$COMMON/wavtool.py" cmp "$TMP/lmms.wav" "$TMP/k77s-fresh.wav" >/dev/null; then
		fail "the project sounds like a fresh instance"
	fi ;;
*) fail "unknown test '$mode'" ;;
esac
say "ok"
