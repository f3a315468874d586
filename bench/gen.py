#!/usr/bin/env python3
"""Writes a realistic KDL list of N points and an INF file with several
offices and districts: bench/gen.py N DIR (files DIR/B<N>.KDL, DIR/BENCH.INF)."""
import random
import sys

def main():
    n, ziel = int(sys.argv[1]), sys.argv[2]
    rnd = random.Random(n)
    with open(f"{ziel}/BENCH.INF", "wb") as f:
        f.write(b"; Benchmark\r\n[AMT]\r\n")
        for i in range(12):
            f.write(b"AMT%02d = %d\r\n" % (i, 3400 + i * 17))
        f.write(b"[GEMARKUNG]\r\n")
        for i in range(150):
            f.write(b"GEM%03d = %d %d\r\n" % (i, 120000 + i * 7, 1 if i % 3 else 3))
    zeilen = []
    y0, x0 = 4512345, 5623456
    for i in range(n):
        nb = rnd.randint(1, 9999)
        nr = rnd.randint(0, 99999)
        pa = rnd.choice((0, 1, 1, 2, 3, 4, 7))
        va = rnd.randint(0, 999)
        ls = rnd.randint(0, 999)
        ps = rnd.randint(0, 9)
        yv = y0 + rnd.randint(-50000, 50000)
        xv = x0 + rnd.randint(-50000, 50000)
        zeilen.append(b"%4i.%05li  %1i %03i          %03i  %1i  %07li.%03i %07li.%03i\r\n"
                      % (nb, nr, pa, va, ls, ps, yv, rnd.randint(0, 999), xv, rnd.randint(0, 999)))
    with open(f"{ziel}/B{n}.KDL", "wb") as f:
        f.write(b"".join(zeilen))

main()
