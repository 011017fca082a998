#!/usr/bin/env python3
"""Compares the states of the same runs from two builds of the simulation, value by value.

   compare_runs.py NATIVE_DUMP NODE WASM_DUMP_JS

Each prints lines of "dt step y x vy vx ay on_track". The runs must agree in every step and
flag; a number may differ only in its last bits, where the two maths libraries round atan2 and
sqrt-based terms differently, and such a difference must stay small as it is carried along."""
import math
import struct
import subprocess
import sys


def ulps(a, b):
    """How many doubles lie between a and b."""
    def ordered(x):
        bits = struct.unpack("<q", struct.pack("<d", x))[0]
        return bits if bits >= 0 else -(bits & 0x7FFFFFFFFFFFFFFF)
    return abs(ordered(a) - ordered(b))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    native_dump, node, wasm_dump = sys.argv[1:]
    try:
        native = subprocess.run([native_dump], check=True, capture_output=True, text=True).stdout
    except OSError as error:
        sys.exit(f"cannot run the native build's {native_dump} ({error.strerror}): "
                 "build the release preset first")
    wasm = subprocess.run([node, wasm_dump], check=True, capture_output=True, text=True).stdout
    native_lines, wasm_lines = native.splitlines(), wasm.splitlines()
    if len(native_lines) != len(wasm_lines):
        sys.exit(f"{len(native_lines)} states natively, {len(wasm_lines)} in WebAssembly")

    values = differing = worst = 0
    worst_relative = 0.0
    first = None
    for n, w in zip(native_lines, wasm_lines):
        a, b = n.split(), w.split()
        if a[:2] != b[:2] or a[-1] != b[-1]:
            sys.exit(f"the runs part: native '{n}', WebAssembly '{w}'")
        for x, y in zip(map(float, a[2:-1]), map(float, b[2:-1])):
            values += 1
            if x == y:
                continue
            differing += 1
            worst = max(worst, ulps(x, y))
            scale = max(abs(x), abs(y))
            worst_relative = max(worst_relative, abs(x - y) / scale)
            first = first or f"dt {a[0]} step {a[1]}"
    print(f"{len(native_lines)} states, {values} values: {values - differing} identical, "
          f"{differing} differ (first at {first or '-'}), by at most {worst} units in the last "
          f"place, relative {worst_relative:.1e}")
    # Rounding differences in the last bit stay far below anything the figures or the picture
    # could show.
    if worst_relative > 1e-9:
        sys.exit("the builds differ by more than rounding in the last bits")


if __name__ == "__main__":
    main()
