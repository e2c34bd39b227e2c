#!/bin/bash
# scan.sh PLUGIN.so [--xml] [--verbose]
# Runs Ardour 7's own VST2 scanner (/usr/lib/ardour7/ardour-vst-scanner) on one
# Linux VST2 plug-in and prints the fields of the cache XML it writes on ONE line:
#   ardour-scan: ok id=... name="..." creator="..." category=... n_inputs=... n_outputs=...
#                n_midi_inputs=... is_instrument=... has_editor=... n_midi_outputs=... can_process_replace=... version=... fourcc=...
# or
#   ardour-scan: failed <reason>
# Exit 0 only if the scanner accepted the plug-in (wrote a cache entry that
# Ardour's plug-in manager would load, i.e. can_process_replace=1).
# The cache goes to a throw-away XDG_CACHE_HOME (Ardour's default is
# ~/.cache/ardour7/vst/<sha1(path)>-x64.v2i); set ARDOUR_SCAN_CACHE_HOME=DIR to
# keep it (DIR/ardour7/vst/...). --xml also prints the whole cache file,
# --verbose the scanner's own log. Timeout: ARDOUR_SCAN_TIMEOUT seconds (60).
set -u
ARDOUR_LIB=${ARDOUR_LIB:-/usr/lib/ardour7}
SCANNER=$ARDOUR_LIB/ardour-vst-scanner
PY=$(command -v python3 || echo /usr/bin/python3)

fail() { echo "ardour-scan: failed $*"; exit 1; }

plug=""; show_xml=0; verbose=0
for a in "$@"; do
	case $a in
		--xml) show_xml=1 ;;
		--verbose|-v) verbose=1 ;;
		-h|--help) sed -n '2,16p' "$0"; exit 0 ;;
		*) if [ -n "$plug" ]; then fail "usage: scan.sh PLUGIN.so [--xml] [--verbose]"; fi; plug=$a ;;
	esac
done
[ -n "$plug" ] || fail "usage: scan.sh PLUGIN.so [--xml] [--verbose]"
[ -x "$SCANNER" ] || fail "scanner $SCANNER not found"
[ -f "$plug" ] || fail "no such file: $plug"
# Ardour names the cache after the plug-in's path as found on LXVST_PATH
# (folder + '/' + file name); make it absolute the same way, without
# resolving symlinks.
case $plug in /*) ;; *) plug=$PWD/$plug ;; esac
plug=$(cd "$(dirname "$plug")" && pwd)/$(basename "$plug")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ardour-scan.XXXXXX") || fail "mktemp"
trap 'rm -rf "$tmp"' EXIT
cache_home=${ARDOUR_SCAN_CACHE_HOME:-$tmp/cache}
mkdir -p "$tmp/home/.local/share" "$cache_home" "$tmp/config" "$tmp/data"

sha=$(printf '%s' "$plug" | sha1sum | cut -d' ' -f1)
cache=$cache_home/ardour7/vst/$sha-x64.v2i
rm -f "$cache"

env HOME="$tmp/home" XDG_CACHE_HOME="$cache_home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
	LD_LIBRARY_PATH="$ARDOUR_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
	timeout -k 5 "${ARDOUR_SCAN_TIMEOUT:-60}" "$SCANNER" -f -v "$plug" >"$tmp/log" 2>&1 </dev/null
rc=$?
[ $verbose = 1 ] && sed 's/^/scanner: /' "$tmp/log"

if [ ! -s "$cache" ]; then
	why=$(grep -E '^\[(ERROR|WARNING)\]' "$tmp/log" | grep -v 'ignored' | head -3 | tr '\n' ' ')
	if [ $rc = 124 ] || [ $rc = 137 ]; then fail "scanner timed out after ${ARDOUR_SCAN_TIMEOUT:-60}s"; fi
	if [ $rc -gt 128 ]; then fail "scanner crashed (signal $((rc - 128)))${why:+: $why}"; fi
	fail "scanner wrote no cache (rc=$rc)${why:+: $why}"
fi
[ $show_xml = 1 ] && cat "$cache" && echo

"$PY" - "$cache" <<'PYEOF'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
infos = root.findall('VST2Info')
if not infos:
    print('ardour-scan: failed cache file has no VST2Info entry')
    sys.exit(1)
key = ['id', 'name', 'creator', 'category', 'n_inputs', 'n_outputs', 'n_midi_inputs', 'is_instrument', 'has_editor']
extra = ['n_midi_outputs', 'can_process_replace', 'version']
def fourcc(v):
    try:
        b = (int(v) & 0xFFFFFFFF).to_bytes(4, 'big')
    except ValueError:
        return ''
    return b.decode('latin-1') if all(32 < c < 127 for c in b) else ''
def q(v):
    return '"%s"' % v.replace('"', '\\"') if (v == '' or any(c in v for c in ' \t"=')) else v
ok = True
for i in infos:
    line = ' '.join('%s=%s' % (k, q(i.get(k, ''))) for k in key + extra)
    line += ' fourcc=%s' % q(fourcc(i.get('id', '')))
    accepted = i.get('can_process_replace') == '1'
    ok = ok and accepted
    if accepted:
        print('ardour-scan: ok ' + line)
    else:
        print('ardour-scan: failed Ardour refuses plug-ins without processReplacing: ' + line)
sys.exit(0 if ok else 1)
PYEOF
