#!/usr/bin/env python3
"""Writes the seed corpus of the WAV decoder fuzzer: small WAV files (the first byte of each
seed is the fuzzer's control byte) with the layouts and damages the decoder must handle.
Run: python3 tests/fuzz/make_wav_seeds.py [corpus-dir]"""
import math
import os
import struct
import sys


def wav(samples, ch=2, rate=8000, bits=16, pad=0, declared=None):
    align = ch * bits // 8
    fmt = struct.pack('<4sIHHIIHH', b'fmt ', 16, 1, ch, rate, rate * align, align, bits)
    extra = (b'LIST' + struct.pack('<I', pad - 8) + b'x' * (pad - 8)) if pad else b''
    size = len(samples) if declared is None else declared
    body = b'WAVE' + fmt + extra + b'data' + struct.pack('<I', size) + samples
    return b'RIFF' + struct.pack('<I', len(body)) + body


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), 'corpus', 'wav_decoder')
    os.makedirs(out, exist_ok=True)
    tone16 = b''.join(struct.pack('<hh', int(8000 * math.sin(i / 5)), int(-8000 * math.sin(i / 7)))
                      for i in range(64))
    tone8 = bytes(128 + int(100 * math.sin(i / 3)) for i in range(64))
    seeds = {
        'canonical': b'\x35' + wav(tone16),
        'later_data': b'\x52' + wav(tone16, pad=24),
        'mono8': b'\x17' + wav(tone8, ch=1, bits=8),
        'oversized_data': b'\x2f' + wav(tone16, declared=0x7ffffff0),
        'truncated': b'\x01' + wav(tone16)[:40],
        'no_data': b'\x44' + wav(tone16).replace(b'data', b'dat4'),
    }
    for name, blob in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(blob)


if __name__ == '__main__':
    main()
