#!/usr/bin/env python3
"""Writes the seed corpora of the file-layer and save-file fuzzers (small, valid inputs
plus a few typical damages). Run: python3 tests/fuzz/make_file_seeds.py [corpus-dir]"""
import os
import struct
import sys
import zlib


def scramble(block):
    k0 = ((len(block) >> 3) + 0x22) & 0xFF
    keys = [k0, (k0 << 3) & 0xFF, (k0 << 6) & 0xFF]
    b = bytearray(block)
    for i in range(min(3, len(b))):
        b[i] ^= keys[i]
    return bytes(b)


def block(data):
    return scramble(zlib.compress(data, 9) + struct.pack('<I', len(data)))


def name_key(name):
    return sum(c - 256 if c >= 128 else c for c in name.split(b'\0')[0]) & 0xFFFFFFFF


def record(name, offset, size):
    key = name_key(name)
    return name + b'\0' + struct.pack('<II', offset ^ key, size ^ key)


def archive(files):
    index_size = 4 + sum(4 + len(n) + 1 + 8 for n, _ in files)
    offset = 14 + index_size
    index, blocks = b'', b''
    for name, data in files:
        blk = block(data)
        index += struct.pack('<I', len(name) + 1) + record(name, offset + len(blocks), len(blk))
        blocks += blk
    return b'ZOFAPACK4A' + struct.pack('<I', index_size) + index + struct.pack('<I', 0) + blocks


def single(name, data):
    blk = block(data)
    return b'ZOFAPACK4S' + struct.pack('<I', len(name) + 1) + record(name, 14 + len(name) + 9, len(blk)) + blk


def payload(numbers, texts):
    out = struct.pack('<iiI', len(numbers), len(texts), 0)
    out += b''.join(struct.pack('<i', n) for n in numbers)
    for t in texts:
        out += struct.pack('<I', len(t) + 1) + t + b'\0' if t else struct.pack('<I', 0)
    return out


def save_file(numbers, texts):
    p = payload(numbers, texts)
    return struct.pack('<I', len(p)) + block(p)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'corpus')
    hyou = b'\x95\x5c'
    seeds = {
        'archive_index': {
            'two': archive([(b'a.txt', b'alpha'), (b'sub\\b.bmp', b'beta' * 10)]),
            'sjis': archive([(hyou + b'.txt', b'x'), (b'sub/' + hyou, b'')]),
            'empty': archive([]),
            'cut': archive([(b'a.txt', b'alpha')])[:30],
        },
        'single_packed_file': {
            'a': single(b'a.txt', b'alpha'),
            'other_name': single(b'b.txt', b'beta'),
            'empty': single(b'a.txt', b''),
        },
        'zip_buffer': {
            'text': block(b'hello hello hello'),
            'empty': block(b''),
            'short_trailer': scramble(zlib.compress(b'abcdef' * 20, 9) + struct.pack('<I', 5)),
            'tiny': b'\x01\x02\x03',
        },
        'save_payload': {
            'small': save_file([1, -2, 3], [b'', b'a', hyou]),
            'numbers': save_file(list(range(100)), []),
            'four': b'\0\0\0\0',
        },
        'read_record': {
            'three': struct.pack('<IIII', 3, 7, 3, 9),
            'empty': struct.pack('<I', 0),
            'past_end': struct.pack('<II', 5, 1),
        },
        'choice_history': {
            'two': struct.pack('<II', 5, 4) + b'yes\0' + struct.pack('<II', 6, 3) + hyou + b'\0',
            'zero_length': struct.pack('<II', 5, 0),
        },
        'text_field_reader': {
            'cgview': b'#p\r\n1,bg\\cg01.bmp // first\r\n2 \t bg\\cg02.bmp\r\n##\r\n',
            'sjis': b'9,\x83/\x83/x\n\x81,\x81 ,z\n',
            'tail': b'1,\x81',
        },
    }
    for target, files in seeds.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)


if __name__ == '__main__':
    main()
