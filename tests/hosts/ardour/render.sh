#!/bin/bash
# render.sh PLUGIN.so SONG.mid OUT.wav [seconds]
#
# Renders a Standard MIDI File through a Linux VST2 instrument inside the real
# DAW Ardour 7 (Debian's ardour7-lua / luasession), headless, on the
# "None (Dummy)" audio backend, and writes OUT.wav (44100 Hz, stereo: the
# track's output as Ardour's own bounce computes it). Last line printed is always
#   ardour-render: ok <frames> frames        (exit 0)
#   ardour-render: failed <reason>           (exit 1)
# [seconds] is the length of the render (default: end of the MIDI file +
# ARDOUR_RENDER_TAIL seconds, default 2).
#
# Environment knobs:
#   ARDOUR_RENDER_PROGRAM  N      select the plug-in's VST program N before rendering
#   ARDOUR_RENDER_TIMING   sample (default): each event at frame floor(t*44100+0.5) of its true
#                          time t, session tempo 1378.125 bpm (1 Ardour tick = 1 sample);
#                          tempo: the file's own PPQN and tempo map
#   ARDOUR_RENDER_TAIL     S      seconds after the last MIDI event (default 2)
#   ARDOUR_RENDER_TIMEOUT  S      per Ardour step (default 600)
#   ARDOUR_RENDER_TRIES    N      attempts of the Ardour steps (default 3)
#   ARDOUR_RENDER_KEEP=1          keep the temp folder (session, logs) and print its path
#   ARDOUR_RENDER_VERBOSE=1       show Ardour's full output
# Steps: scan.sh (ardour-vst-scanner, as Ardour does) -> smf_prep.py ->
# build.lua -> session_patch.py -> bounce.lua (Ardour's "bounce with
# processing" of the track: instrument + fader at 0 dB, before the panner;
# one mono file per channel) -> wavtool.py merge (32-bit float WAV). Ardour's exporter is not used:
# Ardour 7.3 corrupts its heap in some exports.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
WAVTOOL=$(dirname "$HERE")/wavtool.py
ARDOUR_LIB=${ARDOUR_LIB:-/usr/lib/ardour7}
LUA=${ARDOUR_LUA:-/usr/bin/ardour7-lua}
PY=$(command -v python3 || echo /usr/bin/python3)
RATE=44100
TIMEOUT=${ARDOUR_RENDER_TIMEOUT:-600}
VERBOSE=${ARDOUR_RENDER_VERBOSE:-0}

say() { echo "ardour-render: $*"; }
fail() { echo "ardour-render: failed $*"; exit 1; }
show_log() {  # show_log FILE: the interesting tail of an Ardour step's output
	[ -f "$1" ] || return 0
	if [ "$VERBOSE" = 1 ]; then sed 's/^/  | /' "$1"; else
		grep -v -e '^Ignored automation data' -e 'direct dispatch of call slot' -e '^Butler drops' "$1" | tail -15 | sed 's/^/  | /'
	fi
}

if [ $# -lt 3 ] || [ $# -gt 4 ]; then fail "usage: render.sh PLUGIN.so SONG.mid OUT.wav [seconds]"; fi
plug=$1; song=$2; out=$3; secs=${4:-}
[ -x "$LUA" ] || fail "$LUA not found (apt-get install ardour)"
[ -f "$plug" ] || fail "no such plug-in file: $plug"
[ -f "$song" ] || fail "no such MIDI file: $song"
case $plug in /*) ;; *) plug=$PWD/$plug ;; esac
plug=$(cd "$(dirname "$plug")" && pwd)/$(basename "$plug")   # folder + '/' + name, as Ardour builds it
case $song in /*) ;; *) song=$PWD/$song ;; esac
case $out in /*) ;; *) out=$PWD/$out ;; esac
[ -d "$(dirname "$out")" ] || fail "output folder $(dirname "$out") does not exist"
if [ -n "$secs" ]; then
	awk -v s="$secs" 'BEGIN { exit !(s + 0 > 0) }' || fail "seconds must be a positive number, not '$secs'"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ardour-render.XXXXXX") || fail "mktemp failed"
if [ "${ARDOUR_RENDER_KEEP:-0}" = 1 ]; then
	say "keeping $tmp"
else
	trap 'rm -rf "$tmp"' EXIT
fi
rm -f "$out"

# Throw-away HOME and XDG folders: Ardour's config and its plug-in cache live in $tmp.
mkdir -p "$tmp/home" "$tmp/config" "$tmp/cache" "$tmp/data" "$tmp/out"
ENV=(env ARDOUR_STEPS="$HERE" HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"
	LXVST_PATH="$(dirname "$plug")")

# 1. Ardour only loads VST2 plug-ins that its scanner has cached (a headless
#    luasession refreshes the plug-in list from the cache only).
scan=$(ARDOUR_SCAN_CACHE_HOME="$tmp/cache" "$HERE/scan.sh" "$plug")
scan_rc=$?
echo "$scan"
[ $scan_rc = 0 ] || fail "Ardour's VST2 scanner did not accept the plug-in"
case $scan in *"n_midi_inputs=0"*) say "warning: the plug-in declares no MIDI input" ;; esac

# 2. MIDI file -> one-track SMF Ardour can read + tempo map
case ${ARDOUR_RENDER_TIMING:=sample} in sample|tempo) ;; *) fail "ARDOUR_RENDER_TIMING must be sample or tempo" ;; esac
"$PY" "$HERE/smf_prep.py" "$song" "$tmp/song0.mid" "$tmp/tempo.txt" "$tmp/events.txt" --timing "$ARDOUR_RENDER_TIMING" \
	--rate $RATE >"$tmp/smf.env" 2>"$tmp/smf.err" || fail "cannot read the MIDI file: $(cat "$tmp/smf.err")"
# shellcheck disable=SC1091
. "$tmp/smf.env"
say "midi: format $SMF_FORMAT, $SMF_TRACKS track(s), division $SMF_DIVISION, $SMF_NOTES notes, $SMF_EVENTS events, last event at ${SMF_END_SECONDS}s; timing $SMF_TIMING"
[ -n "$SMF_WARNINGS" ] && say "warning: $SMF_WARNINGS"
if [ -n "$secs" ]; then
	frames=$(awk -v s="$secs" -v r=$RATE 'BEGIN { printf "%d", s * r + 0.5 }')
else
	frames=$(awk -v s="$SMF_END_SECONDS" -v t="${ARDOUR_RENDER_TAIL:-2}" -v r=$RATE 'BEGIN { x = (s + t) * r; n = int(x); if (n < x) n++; printf "%d", n }')
fi
[ "$frames" -gt 0 ] || fail "nothing to render (0 frames)"

# Ardour trusts a cache file only if it is strictly newer (in whole seconds)
# than the plug-in; a plug-in built in the same second as the scan would be
# ignored as "stale", so age the cache by one second past the plug-in.
cache=$tmp/cache/ardour7/vst/$(printf '%s' "$plug" | sha1sum | cut -d' ' -f1)-x64.v2i
pm=$(stat -c %Y "$plug"); cm=$(stat -c %Y "$cache" 2>/dev/null || echo 0)
[ "$cm" -gt "$pm" ] || touch -d "@$((pm + 1))" "$cache"

# step_failed LOG STATUS RC WHAT: reason of a failed Ardour step
step_failed() {
	local why
	why=$(sed -n 's/^[A-Z]*-FAIL //p' "$2" 2>/dev/null)
	[ -z "$why" ] && [ "$3" = 124 ] && why="ardour7-lua timed out after ${TIMEOUT}s ($4)"
	[ -z "$why" ] && [ "$3" -gt 128 ] && why="ardour7-lua died with signal $(($3 - 128)) while $4"
	echo "${why:-$4 failed (rc=$3)}"
}

# Steps 3-5 run in a fresh session folder; Ardour 7.3 is not perfectly
# deterministic (rare port-registration races, rare crashes at teardown), so a
# failed attempt is retried (ARDOUR_RENDER_TRIES, default 3) and reported.
tries=${ARDOUR_RENDER_TRIES:-3}
attempt=0
while :; do
	attempt=$((attempt + 1))
	rm -rf "$tmp/session" "$tmp/out" "$tmp"/*.status
	mkdir -p "$tmp/out"
	reason=""

	# 3. session with the track, the instrument and an empty MIDI region
	"${ENV[@]}" timeout -k 10 "$TIMEOUT" "$LUA" "$HERE/build.lua" "$tmp/session" "$plug" "$tmp/tempo.txt" "$SMF_PPQN" \
		"$tmp/build.status" >"$tmp/build.log" 2>&1 </dev/null
	rc=$?
	src=$(sed -n 's/^BUILD-OK //p' "$tmp/build.status" 2>/dev/null)
	if [ -z "$src" ]; then
		reason=$(step_failed "$tmp/build.log" "$tmp/build.status" $rc "building the session")
		show_log "$tmp/build.log"
	else
		[ "$VERBOSE" = 1 ] && show_log "$tmp/build.log"
		[ $attempt = 1 ] && grep -E '^(plugin|chain):' "$tmp/build.log" | sed 's/^/ardour-render: /'

		# 4. put the MIDI data into the region's source file, fix up the session XML
		cp "$tmp/song0.mid" "$src" || fail "cannot write $src"
		# shellcheck disable=SC2086
		"$PY" "$HERE/session_patch.py" "$tmp/session/render.ardour" "$(basename "$src")" "$frames" $RATE $SMF_PARAMS \
			>"$tmp/patch.log" 2>&1 || fail "patching the session failed: $(cat "$tmp/patch.log")"

		# 5. load the session, render [0, frames): Ardour's bounce of the track
		"${ENV[@]}" timeout -k 10 "$TIMEOUT" "$LUA" "$HERE/bounce.lua" "$tmp/session" "$frames" \
			"${ARDOUR_RENDER_PROGRAM:-}" "$tmp/render.status" >"$tmp/render.log" 2>&1 </dev/null
		rc=$?
		notes=$(sed -n '1s/^[A-Z]*-OK //p' "$tmp/render.status" 2>/dev/null)
		if [ -z "$notes" ]; then
			reason=$(step_failed "$tmp/render.log" "$tmp/render.status" $rc "rendering")
			show_log "$tmp/render.log"
		else
			[ "$VERBOSE" = 1 ] && show_log "$tmp/render.log"
			[ $rc = 0 ] || say "note: ardour7-lua exited with rc=$rc after the bounce had finished"
			mapfile -t chfiles < <(tail -n +2 "$tmp/render.status")
			"$PY" "$WAVTOOL" merge "$tmp/out/render.wav" "${chfiles[@]}" >"$tmp/merge.log" 2>&1 \
				|| fail "merging Ardour's bounced channel files failed: $(cat "$tmp/merge.log")"
			break
		fi
	fi
	if [ $attempt -ge "$tries" ]; then
		[ "$tries" -gt 1 ] && reason="$reason (after $attempt attempts)"
		fail "$reason"
	fi
	say "attempt $attempt failed: $reason; retrying"
done
grep -E '^(region|playback buffer|instrument|program|bounced):' "$tmp/render.log" | sed 's/^/ardour-render: /'
[ "$notes" = "$SMF_NOTES" ] || say "warning: Ardour's region holds $notes notes, the MIDI file has $SMF_NOTES note-ons (Ardour merges overlapping notes of the same pitch)"

wav=$tmp/out/render.wav
[ -s "$wav" ] || fail "Ardour reported success but wrote no $wav"
info=$("$PY" "$WAVTOOL" info "$wav" 2>&1)
wrote=$(echo "$info" | sed -n 's/^frames=\([0-9]*\) .*/\1/p')
[ -n "$wrote" ] || fail "cannot read the rendered WAV: $info"
say "wav: $info"
[ "$wrote" = "$frames" ] || fail "asked Ardour for $frames frames, it wrote $wrote"
mv -f "$wav" "$out" || fail "cannot move the WAV to $out"
case $info in *"peak=0.000000"*) say "warning: the rendered audio is silent" ;; esac
case $info in *" ch=2 "*) ;; *) say "warning: the WAV is not stereo: it has one channel per output of the instrument" ;; esac
say "ok $wrote frames"
exit 0
