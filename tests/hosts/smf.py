"""Standard MIDI Files for the real-host tests: variable-length numbers and a
reader that gives every event of every track with its tick."""
import struct


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def read_vlq(data, pos):
    val = 0
    for _ in range(4):
        if pos >= len(data):
            raise ValueError("truncated variable-length quantity")
        b = data[pos]
        pos += 1
        val = (val << 7) | (b & 0x7F)
        if not b & 0x80:
            return val, pos
    raise ValueError("variable-length quantity longer than 4 bytes")


DATA_LEN = {0x80: 2, 0x90: 2, 0xA0: 2, 0xB0: 2, 0xC0: 1, 0xD0: 1, 0xE0: 2}


def read_smf(path):
    """(format, track count, division, events); an event is (tick, track,
    order in track, kind, payload): 'meta' (type, data), 'sysex' (bytes with
    its F0), 'escape' (bytes) or 'midi' (the message with its status)."""
    data = open(path, 'rb').read()
    if data[:4] == b'RIFF' and data[8:12] == b'RMID':  # RIFF-wrapped MIDI
        i = data.find(b'MThd')
        data = data[i:]
    if data[:4] != b'MThd':
        raise ValueError("not a Standard MIDI File (no MThd)")
    hlen, fmt, ntrks, division = struct.unpack('>IHHH', data[4:14])
    pos = 8 + hlen
    tracks = []
    while pos + 8 <= len(data) and len(tracks) < ntrks:
        cid, clen = data[pos:pos + 4], struct.unpack('>I', data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + clen]
        pos += 8 + clen
        if cid != b'MTrk':
            continue  # unknown chunk: skip, as the Standard MIDI File format asks
        tracks.append(body)
    events = []   # (tick, track, seq, kind, payload)
    for tn, body in enumerate(tracks):
        p, tick, status, seq = 0, 0, None, 0
        while p < len(body):
            delta, p = read_vlq(body, p)
            tick += delta
            b = body[p]
            if b == 0xFF:
                mtype = body[p + 1]
                ln, p2 = read_vlq(body, p + 2)
                payload = body[p2:p2 + ln]
                p = p2 + ln
                events.append((tick, tn, seq, 'meta', (mtype, payload)))
                if mtype == 0x2F:
                    break
                # meta events cancel running status (common practice)
            elif b in (0xF0, 0xF7):
                ln, p2 = read_vlq(body, p + 1)
                payload = body[p2:p2 + ln]
                p = p2 + ln
                status = None
                if b == 0xF0:
                    events.append((tick, tn, seq, 'sysex', bytes([0xF0]) + payload))
                else:
                    events.append((tick, tn, seq, 'escape', payload))
            else:
                if b & 0x80:
                    status = b
                    p += 1
                elif status is None:
                    raise ValueError("data byte without running status in track %d" % tn)
                n = DATA_LEN.get(status & 0xF0)
                if n is None:
                    raise ValueError("unexpected status 0x%02X in track %d" % (status, tn))
                msg = bytes([status]) + body[p:p + n]
                p += n
                events.append((tick, tn, seq, 'midi', msg))
            seq += 1
    return fmt, len(tracks), division, events
