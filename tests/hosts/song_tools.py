#!/usr/bin/env python3
"""Inputs and checks of the real-host tests.

  song_tools.py song OUT.mid [--bend]
      12 notes, C4..B4 (60..71), one per key class: note 60+k at 0.25+0.5k s
      for 0.3 s, velocity 100 (format 0, PPQN 480, 120 bpm). Every event lies
      on a whole frame at 44.1 kHz and on LMMS's 63-frame tick grid. --bend
      adds a pitch-bend step (+2048 at 2.5 s, back to the centre at 3.0 s).
  song_tools.py sheet OUT.toml
      a k77s bank sheet in which programs 0..11 each sound different (the
      edits of ardour/state_edit.lua), program 3 current.
  song_tools.py mmp-chunk IN.mmp BANK.fxb OUT.mmp
      the LMMS project with the bank as VeSTige's saved chunk.
  song_tools.py ardour-chunk SESSION.ardour OUT.fxb
      the plug-in's <chunk> of an Ardour session, written as a file; prints
      the session's program attribute.
"""
import base64
import struct
import sys
import xml.etree.ElementTree as ET

from smf import vlq

# The edits a musician makes per key-class program: (index, value). Program 3
# gets another waveform (no noise: its random steps would differ between hosts).
PARAMETER_NAMES = {0: 'TYPE1', 13: 'PAN'}


def edits_for(k):
    if k == 3:
        return [(0, 0.5), (13, 0.2)]
    if k == 0:
        return [(0, 0.25), (13, 0.8)]
    return [(13, 0.61 + 0.03 * k)]


CURRENT_PROGRAM = 3


def cmd_song(out, bend):
    ev = [(0, b'\xff\x51\x03' + (500000).to_bytes(3, 'big'))]
    for k in range(12):
        on = round((0.25 + 0.5 * k) * 960)
        ev.append((on, bytes([0x90, 60 + k, 100])))
        ev.append((on + round(0.3 * 960), bytes([0x80, 60 + k, 0])))
    if bend:
        v = 8192 + 2048
        ev.append((2400, bytes([0xE0, v & 0x7F, v >> 7])))
        ev.append((2880, bytes([0xE0, 0x00, 0x40])))
    ev.sort(key=lambda e: e[0])
    body, last = b'', 0
    for t, e in ev:
        body += vlq(t - last) + e
        last = t
    body += b'\x00\xff\x2f\x00'
    with open(out, 'wb') as f:
        f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, 480) + b'MTrk' + struct.pack('>I', len(body)) + body)


def cmd_sheet(out):
    lines = ['current_program = %d' % CURRENT_PROGRAM, '']
    for k in range(12):
        lines += ['[[program]]', 'number = %d' % k]
        lines += ['%s = %.9g' % (PARAMETER_NAMES[i], v) for i, v in edits_for(k)]
        lines.append('')
    open(out, 'w').write('\n'.join(lines))


def cmd_mmp_chunk(mmp, bank, out):
    text = open(mmp).read()
    chunk = base64.b64encode(open(bank, 'rb').read()).decode()
    at = text.index('<vestige ') + len('<vestige')
    open(out, 'w').write(text[:at] + ' chunk="%s"' % chunk + text[at:])


def cmd_ardour_chunk(session, out):
    for processor in ET.parse(session).getroot().iter('Processor'):
        if processor.get('type') != 'lxvst':
            continue
        state = processor.find('lxvst')
        chunk = state.find('chunk') if state is not None else None
        if chunk is None or not chunk.text:
            sys.exit('the session holds no chunk for the plug-in (only parameter values)')
        open(out, 'wb').write(base64.b64decode(chunk.text))
        print(chunk.get('program', '-'))
        return
    sys.exit('the session has no VST2 plug-in')


def main():
    a = sys.argv[1:]
    if a[:1] == ['song'] and len(a) in (2, 3):
        cmd_song(a[1], a[2:] == ['--bend'])
    elif a[:1] == ['sheet'] and len(a) == 2:
        cmd_sheet(a[1])
    elif a[:1] == ['mmp-chunk'] and len(a) == 4:
        cmd_mmp_chunk(a[1], a[2], a[3])
    elif a[:1] == ['ardour-chunk'] and len(a) == 3:
        cmd_ardour_chunk(a[1], a[2])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
