# lib.sh - sourced by lmms_test.sh: private Xvfb, wine prefix, LMMS config.
# Caller sets TAG (prefix of every message) before sourcing.
#
# Environment (all optional):
#   LMMS_BIN        LMMS executable (lmms)
#   LMMS_WINEPREFIX 32-bit wine prefix kept between runs, made on first use
#                   (${XDG_CACHE_HOME:-$HOME/.cache}/lmms-vst-harness/wine32);
#                   runs that share it take turns (flock on PREFIX.lock)
#   LMMS_DISPLAY    use this X display instead of starting a private Xvfb
#   LMMS_TIMEOUT    seconds one LMMS run may take (300)
#   LMMS_KEEP=1     keep the work folder (its path is printed)
#   LMMS_REALTIME=1 let LMMS take SCHED_FIFO when run as root (by default the
#                   harness drops CAP_SYS_NICE, so LMMS prints
#                   "Notice: could not set realtime priority." and stays SCHED_OTHER)
#   WINEDEBUG       passed on (default: fixme-all)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LMMS_BIN=${LMMS_BIN:-lmms}
PY=${PYTHON:-python3}
LMMS_TIMEOUT=${LMMS_TIMEOUT:-300}
LMMS_WINEPREFIX=${LMMS_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/lmms-vst-harness/wine32}
export WINEDEBUG=${WINEDEBUG:-fixme-all}
XVFB_PID=""
LMMS_PID=""
TMP=""

say() { echo "$TAG: $*"; }
fail() { echo "$TAG: failed $*"; exit 1; }

need_tools() {
	local t
	for t in "$@"; do command -v "$t" >/dev/null 2>&1 || fail "missing tool '$t' (scripts/setup.sh installs it)"; done
}

cleanup() {
	[ -n "$LMMS_PID" ] && kill "$LMMS_PID" 2>/dev/null
	# every wine process of the harness runs in its own prefix: ending that
	# prefix's wineserver ends only what the harness started
	if [ -n "${PREFIX_LOCKED:-}" ]; then
		WINEPREFIX=$LMMS_WINEPREFIX timeout 20 wineserver -w 2>/dev/null ||
			WINEPREFIX=$LMMS_WINEPREFIX wineserver -k 2>/dev/null
	fi
	[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
	if [ -n "$TMP" ]; then
		if [ "${LMMS_KEEP:-0}" = 1 ]; then echo "$TAG: kept $TMP"; else rm -rf "$TMP"; fi
	fi
}

make_tmp() {
	TMP=$(mktemp -d "${TMPDIR:-/tmp}/lmms-vst.XXXXXX") || fail "mktemp"
	trap cleanup EXIT
	trap 'echo "$TAG: failed: interrupted by a signal"; exit 130' INT TERM HUP
	mkdir -p "$TMP/home/lmms"
	chmod 700 "$TMP/home"
}

# abs PATH: absolute path without resolving symlinks
abs() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }

# dll_arch FILE: i386, x86_64 or "not-pe"
dll_arch() {
	"$PY" - "$1" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read(4096)
try:
    pe = struct.unpack('<I', d[0x3c:0x40])[0]
    assert d[:2] == b'MZ' and d[pe:pe + 4] == b'PE\0\0'
    m = struct.unpack('<H', d[pe + 4:pe + 6])[0]
    print({0x14c: 'i386', 0x8664: 'x86_64'}.get(m, 'machine-0x%x' % m))
except Exception:
    print('not-pe')
EOF
}

# X display for wine: LMMS itself needs none in render mode, but wine's
# RemoteVstPlugin hangs without one (it creates a message window).
start_xvfb() {
	if [ -n "${LMMS_DISPLAY:-}" ]; then DISPLAY=$LMMS_DISPLAY; export DISPLAY; return; fi
	need_tools Xvfb
	Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$TMP/xvfb.fd" 2>"$TMP/xvfb.log" &
	XVFB_PID=$!
	local i
	for i in $(seq 100); do [ -s "$TMP/xvfb.fd" ] && break; sleep 0.1; done
	[ -s "$TMP/xvfb.fd" ] || fail "Xvfb did not start: $(tail -2 "$TMP/xvfb.log")"
	DISPLAY=:$(head -1 "$TMP/xvfb.fd")
	export DISPLAY
}

# a 32-bit wine prefix of its own, made once (wineboot without Mono/Gecko
# prompts); one harness run at a time uses it, so that ending its wineserver
# at the end of a run ends only that run's wine processes
ensure_prefix() {
	mkdir -p "$(dirname "$LMMS_WINEPREFIX")"
	exec 8>"$LMMS_WINEPREFIX.lock"
	flock -w 900 8 || fail "wine prefix $LMMS_WINEPREFIX is busy (lock held by another run)"
	PREFIX_LOCKED=1
	if [ ! -f "$LMMS_WINEPREFIX/system.reg" ]; then
		say "creating wine prefix $LMMS_WINEPREFIX (once)"
		WINEPREFIX=$LMMS_WINEPREFIX WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all \
			timeout 300 wineboot -i >"$TMP/wineboot.log" 2>&1
		WINEPREFIX=$LMMS_WINEPREFIX timeout 60 wineserver -w
		[ -f "$LMMS_WINEPREFIX/system.reg" ] || fail "wineboot could not create $LMMS_WINEPREFIX"
	fi
	sh "$HERE/../../../scripts/wine-quiet-crashes.sh" "$LMMS_WINEPREFIX"
}

# write_config EMBED: LMMS config in the throw-away HOME (no first-run dialog,
# no autosave, no sound card, no MIDI device)
write_config() {
	cat >"$TMP/home/.lmmsrc.xml" <<EOF
<?xml version="1.0"?>
<!DOCTYPE lmms-config-file>
<lmms version="1.2.2">
  <app configured="1" nanhandler="1" nommpz="1" language="en"/>
  <mixer audiodev="Dummy (no sound output)" mididev="Dummy (no MIDI support)" framesperaudiobuffer="256"/>
  <paths workingdir="$TMP/home/lmms/" vstdir="$TMP/" artwork="" backgroundartwork=""/>
  <ui enableautosave="0" vstembedmethod="${1:-none}" oneinstrumenttrackwindow="0" displaydbfs="0"/>
</lmms>
EOF
}

# lmms_env: the environment every LMMS run gets
lmms_cmd() {
	LMMS_CMD=(env HOME="$TMP/home" WINEPREFIX="$LMMS_WINEPREFIX" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$TMP/home")
	if [ "$(id -u)" = 0 ] && [ "${LMMS_REALTIME:-0}" != 1 ] && command -v setpriv >/dev/null; then
		LMMS_CMD+=(setpriv --bounding-set -sys_nice)
	fi
	LMMS_CMD+=("$LMMS_BIN" --allowroot)
}

# log_problems LOG: lines of an LMMS/wine log that explain a failure
log_problems() {
	grep -a -E 'could not be loaded|Unhandled (exception|page fault)|page fault on|err:seh|Backtrace:|^=>|crash|Segmentation|not a VST|could not find entry|returned NULL|Assertion|terminate called|wine: ' "$1" | head -20
}
