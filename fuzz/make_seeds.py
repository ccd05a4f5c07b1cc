#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: short operation scripts that reach the interesting paths
(multi-line inserts, lone CRs, tabs, the 65000-byte limit, selections, failed allocations, and
files loaded into a fresh buffer)."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "fuzz_text_buffer")

def op(n, fail=None):
    if fail is None:
        return bytes([n])
    return bytes([next(b for b in range(128, 256) if b % 24 == n), fail])

def text(n, s, notify=1):
    body = s.encode("latin-1")
    return op(n) + bytes([notify, len(body)]) + body

def run(length, byte=b"x"):
    return op(7) + struct.pack("<H", length) + byte

def load(width, piece, pieces):
    """A file of (bytes, times) pieces, handed to the loader in pieces of 1 + piece[0] * piece[1]."""
    data = op(23) + bytes([1, width - 1, piece[0], piece[1], len(pieces) - 1])
    for chunk, times in pieces:
        data += bytes([len(chunk)]) + chunk
        data += bytes([1]) + struct.pack("<H", times - 1) if times > 1 else bytes([0])
    return data

seeds = {
    "lines": text(1, "ab\r\ncd\r\n\r\nlast") + op(10) + text(1, "x\ry\r") + text(1, "\nz\t"),
    "tabs": op(2) + bytes([4, 1, 9]) + b"a\tb\r\n\tc" + op(4) + op(5) + op(3) + bytes([1]),
    # Once found a fault: an LF after CR TAB pasted was taken for the end of the CR's separator.
    "cr-tab-lf-pasted": op(2) + bytes([3, 1, 6]) + b"a\r\t\nbc",
    "long": run(64990) + op(0) + bytes([7]) + b"abcdefg" + op(3) + bytes([0]) + run(200)
            + op(15) + op(14) + op(5) + op(11) + op(4),
    "selection": text(1, "one\r\ntwo\r\nthree\r\nfour") + op(18) + bytes([1, 0, 0, 2, 3, 0])
                 + op(21, None) + bytes([2]) + op(22) + bytes([5]) + op(6)
                 + op(19) + bytes([0, 3]) + op(19) + bytes([1, 0, 0, 0]) + op(6),
    "failures": text(1, "abcdefghijklmnopqrstu") + op(1, 0) + bytes([1, 12]) + b"0123456789\r\n"
                + op(3, 1) + bytes([1]) + op(4, 0) + op(0, 0) + bytes([6]) + b"ZZZZZZ"
                + op(18) + bytes([2, 0, 0, 1, 0, 0]) + op(6, 0),
    "load": load(4, (7, 9), [(b"\tab\r\n", 41), (b"x\r\t\n", 1), (b"yy\r", 1), (b"\tz", 1)])
            + op(16) + op(0) + bytes([1]) + b"Q" + op(4) + op(12) + struct.pack("<H", 3) + op(5),
    "load-long": load(8, (255, 255), [(b"abcdefghijklmn\t", 4062), (b"\r\nend", 1)])
                 + load(8, (3, 3), [(b"abcdefghijklmn\t", 4063)]) + op(16) + op(0) + bytes([1]) + b"!",
}
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
