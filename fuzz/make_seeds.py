#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: short operation scripts that reach the interesting paths
(multi-line inserts, lone CRs, tabs, the 65000-byte limit, selections and failed allocations)."""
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

seeds = {
    "lines": text(1, "ab\r\ncd\r\n\r\nlast") + op(10) + text(1, "x\ry\r") + text(1, "\nz\t"),
    "tabs": op(2) + bytes([4, 1, 9]) + b"a\tb\r\n\tc" + op(4) + op(5) + op(3) + bytes([1]),
    "long": run(64990) + op(0) + bytes([7]) + b"abcdefg" + op(3) + bytes([0]) + run(200)
            + op(15) + op(14) + op(5) + op(11) + op(4),
    "selection": text(1, "one\r\ntwo\r\nthree\r\nfour") + op(18) + bytes([1, 0, 0, 2, 3, 0])
                 + op(21, None) + bytes([2]) + op(22) + bytes([5]) + op(6)
                 + op(19) + bytes([0, 3]) + op(19) + bytes([1, 0, 0, 0]) + op(6),
    "failures": text(1, "abcdefghijklmnopqrstu") + op(1, 0) + bytes([1, 12]) + b"0123456789\r\n"
                + op(3, 1) + bytes([1]) + op(4, 0) + op(0, 0) + bytes([6]) + b"ZZZZZZ"
                + op(18) + bytes([2, 0, 0, 1, 0, 0]) + op(6, 0),
}
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
