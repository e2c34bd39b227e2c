#!/bin/bash
# ardour_test.sh scan|render|state PLUGIN.so K77S
#
# The Linux plug-in inside the real Ardour 7 (Debian's ardour7-lua, headless,
# Dummy backend), checked against k77s:
#   scan    Ardour's VST2 scanner accepts the plug-in with its published id,
#           name, vendor, category, inputs and outputs.
#   render  a song (12 notes and a pitch-bend step) bounced by Ardour equals
#           `k77s render --fixed-blocks --block 8192` sample for sample:
#           Ardour processes 8192-frame blocks with events at block starts.
#   state   programs 0..11 edited in Ardour, program 3 current, session saved
#           and reopened in new processes: the reopened session plays every
#           key class with its own edited sound (equal to k77s rendering the
#           same edits as a bank), the saved chunk is a bank that `k77s bank
#           dump` reads, and the reopened instance has program 3 current.
# Exit 0 on success, 77 (skipped) when Ardour is not installed, 1 on failure.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
COMMON=$(dirname "$HERE")
LUA=${ARDOUR_LUA:-/usr/bin/ardour7-lua}
PY=$(command -v python3 || echo /usr/bin/python3)
export PYTHONDONTWRITEBYTECODE=1
RATE=44100
TIMEOUT=${ARDOUR_TEST_TIMEOUT:-300}

say() { echo "ardour-test: $*"; }
fail() { echo "ardour-test: failed $*"; exit 1; }

[ $# = 3 ] || fail "usage: ardour_test.sh scan|render|state PLUGIN.so K77S"
mode=$1; plug=$2; k77s=$3
if [ ! -x "$LUA" ] || [ ! -x /usr/lib/ardour7/ardour-vst-scanner ]; then
	say "skipped: Ardour 7 is not installed (apt-get install ardour)"
	exit 77
fi
[ -f "$plug" ] || fail "no plug-in at $plug"
[ -x "$k77s" ] || fail "no k77s at $k77s"
plug=$(cd "$(dirname "$plug")" && pwd)/$(basename "$plug")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ardour-test.XXXXXX") || fail "mktemp"
trap 'rm -rf "$tmp"' EXIT

# same: A.wav B.wav WHAT: the two renders are equal sample for sample, and audible
same() {
	local result
	result=$("$PY" "$COMMON/wavtool.py" cmp "$1" "$2" --audible) || fail "$3: $result"
	say "$3: $result"
}

case $mode in
scan)
	line=$("$HERE/scan.sh" "$plug") || fail "$line"
	echo "$line"
	for want in 'id=1129002807 ' 'name="Chiptopia K-77S"' 'creator="Lantern Works"' 'category=Instrument' \
		'n_inputs=0 ' 'n_outputs=2 ' 'n_midi_inputs=1 ' 'is_instrument=1 ' 'has_editor=1 ' \
		'can_process_replace=1 ' 'fourcc=CK77'; do
		case $line in *"$want"*) ;; *) fail "the scanner's entry lacks $want" ;; esac
	done
	say "ok" ;;

render)
	"$PY" "$COMMON/song_tools.py" song "$tmp/song.mid" --bend || fail "writing the song"
	ARDOUR_RENDER_TIMEOUT=$TIMEOUT "$HERE/render.sh" "$plug" "$tmp/song.mid" "$tmp/ardour.wav" 7 >"$tmp/render.log" 2>&1
	rc=$?
	grep -E '^ardour-(scan|render): ' "$tmp/render.log" | tail -4
	[ $rc = 0 ] || { tail -20 "$tmp/render.log"; fail "Ardour did not render the song"; }
	"$k77s" render "$tmp/song.mid" -o "$tmp/k77s.wav" --plugin "$plug" --rate $RATE --fixed-blocks --block 8192 \
		--format float --tail 2 >"$tmp/k77s.log" 2>&1 || fail "k77s render: $(tail -3 "$tmp/k77s.log")"
	same "$tmp/ardour.wav" "$tmp/k77s.wav" "Ardour vs k77s --fixed-blocks --block 8192"
	say "ok" ;;

state)
	ENV=(env ARDOUR_STEPS="$HERE" HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"
		LXVST_PATH="$(dirname "$plug")")
	mkdir -p "$tmp/home" "$tmp/config" "$tmp/cache" "$tmp/data"
	# step NAME PREFIX LUA-ARGS...: one ardour7-lua process, a new plug-in instance
	step() {
		local name=$1 prefix=$2 rc
		shift 2
		"${ENV[@]}" timeout -k 10 "$TIMEOUT" "$LUA" "$@" >"$tmp/$name.log" 2>&1 </dev/null
		rc=$?
		grep -q "^$prefix-OK" "$tmp/$name.status" 2>/dev/null && return 0
		grep -v -e '^Ignored' -e 'LADSPA' -e 'direct dispatch' "$tmp/$name.log" | tail -8 | sed 's/^/  | /'
		fail "$name: $(head -1 "$tmp/$name.status" 2>/dev/null || echo "ardour7-lua rc=$rc")"
	}

	scan=$(ARDOUR_SCAN_CACHE_HOME="$tmp/cache" "$HERE/scan.sh" "$plug") || fail "Ardour's scanner: $scan"
	# Ardour trusts a cache entry only when it is newer than the plug-in.
	cache=$tmp/cache/ardour7/vst/$(printf '%s' "$plug" | sha1sum | cut -d' ' -f1)-x64.v2i
	pm=$(stat -c %Y "$plug"); cm=$(stat -c %Y "$cache" 2>/dev/null || echo 0)
	[ "$cm" -gt "$pm" ] || touch -d "@$((pm + 1))" "$cache"

	"$PY" "$COMMON/song_tools.py" song "$tmp/song.mid" || fail "writing the song"
	"$PY" "$HERE/smf_prep.py" "$tmp/song.mid" "$tmp/song0.mid" "$tmp/tempo.txt" "$tmp/events.txt" --timing sample \
		--rate $RATE >"$tmp/smf.env" 2>"$tmp/smf.err" || fail "smf_prep: $(cat "$tmp/smf.err")"
	# shellcheck disable=SC1091
	. "$tmp/smf.env"
	frames=$((RATE * 65 / 10)) # the last note ends at 6.05 s

	step build BUILD "$HERE/build.lua" "$tmp/session" "$plug" "$tmp/tempo.txt" "$SMF_PPQN" "$tmp/build.status"
	src=$(sed -n 's/^BUILD-OK //p' "$tmp/build.status")
	cp "$tmp/song0.mid" "$src" || fail "cannot write $src"
	# shellcheck disable=SC2086
	"$PY" "$HERE/session_patch.py" "$tmp/session/render.ardour" "$(basename "$src")" "$frames" $RATE $SMF_PARAMS \
		>"$tmp/patch.log" 2>&1 || fail "session_patch: $(cat "$tmp/patch.log")"

	step edit EDIT "$HERE/state_edit.lua" "$tmp/session" "$tmp/edit.status"
	cp "$tmp/session/render.ardour" "$tmp/saved.ardour"
	program=$("$PY" "$COMMON/song_tools.py" ardour-chunk "$tmp/saved.ardour" "$tmp/saved.fxb") || fail "$program"
	say "saved session: chunk of $(stat -c %s "$tmp/saved.fxb") bytes, program=\"$program\""
	"$k77s" bank dump "$tmp/saved.fxb" -o "$tmp/saved.toml" >"$tmp/dump.log" 2>&1 ||
		fail "k77s bank dump of the saved chunk: $(cat "$tmp/dump.log")"
	grep -q '^current_program = 3$' "$tmp/saved.toml" || fail "the saved chunk does not have program 3 current"

	step bounce BOUNCE "$HERE/bounce.lua" "$tmp/session" "$frames" "" "$tmp/bounce.status"
	mapfile -t channels < <(tail -n +2 "$tmp/bounce.status")
	"$PY" "$COMMON/wavtool.py" merge "$tmp/ardour.wav" "${channels[@]}" >"$tmp/merge.log" 2>&1 ||
		fail "merging the bounced channels: $(cat "$tmp/merge.log")"

	step resave RESAVE "$HERE/state_resave.lua" "$tmp/session" reopened "$tmp/resave.status"
	program=$("$PY" "$COMMON/song_tools.py" ardour-chunk "$tmp/session/reopened.ardour" "$tmp/reopened.fxb") ||
		fail "$program"
	[ "$program" = 3 ] || fail "the reopened instance has program $program current, not 3"
	cmp -s "$tmp/saved.fxb" "$tmp/reopened.fxb" || fail "the reopened instance holds another state than was saved"
	say "reopened session: program 3 current, the same chunk as saved"

	"$PY" "$COMMON/song_tools.py" sheet "$tmp/edited.toml"
	"$k77s" bank build "$tmp/edited.toml" -o "$tmp/edited.fxb" >"$tmp/k77s.log" 2>&1 ||
		fail "k77s bank build: $(cat "$tmp/k77s.log")"
	for bank in edited fresh; do
		args=()
		[ $bank = edited ] && args=(--bank "$tmp/edited.fxb")
		"$k77s" render "$tmp/song.mid" -o "$tmp/k77s-$bank.wav" --plugin "$plug" "${args[@]}" --rate $RATE \
			--fixed-blocks --block 8192 --format float --tail 0.45 >"$tmp/k77s.log" 2>&1 ||
			fail "k77s render: $(tail -3 "$tmp/k77s.log")"
	done
	same "$tmp/ardour.wav" "$tmp/k77s-edited.wav" "reopened session vs k77s with the edited bank"
	if "$PY" "$COMMON/wavtool.py" cmp "$tmp/ardour.wav" "$tmp/k77s-fresh.wav" >/dev/null; then
		fail "the reopened session sounds like a fresh instance"
	fi
	say "ok" ;;

*) fail "unknown test '$mode'" ;;
esac
