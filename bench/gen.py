#!/usr/bin/env python3
"""Writes the KDL list of a realistic project of N points and an INF file
with several offices and districts: DIR/B<N>.KDL and DIR/BENCH.INF.

The project is one area of a few km in Gauss-Krueger strip 4, surveyed
job by job: each job measures a few dozen points along a walk of some metres
a step. A point's number is nb.nr: nb names the numbering district, the
1 km square it lies in (the last two digits of its Rechtswert and Hochwert
in km), and nr runs on from 1 within each district. Few values of ls, va
and pa (ls and va one a job); no number and no coordinates twice. pkpruef finds no
fault and no hint in the list, so that a fault or a hint typed into a copy
is the only one shown. The same N always gives the same bytes.
"""
import argparse
import math
import os
import random

Y0, X0 = 4512, 5622  # the area's south-west corner, km
# ls values of a job with their weights: most points in the office's own
# system, some from older surveys
LS = (0,) * 17 + (100,) * 2 + (150,)
PA = (0, 1, 1, 1, 2, 3, 4, 7)
VA = (10, 10, 10, 7, 100, 0)


def projekt(n):
    """The lines of the list, CR LF each."""
    rnd = random.Random(n)
    zufall = rnd.random
    # about 40000 points a district at most: nr stays far below 99999
    seite = max(3, math.ceil(math.sqrt(n / 40000)))
    rand = seite * 1_000_000 - 1  # mm
    naechste = {}
    belegt = set()
    zeilen = []
    while len(zeilen) < n:
        k = min(n - len(zeilen), 8 + int(zufall() * 72))
        ls = LS[int(zufall() * len(LS))]
        va = VA[int(zufall() * len(VA))]
        ps = 5 if zufall() < 0.05 else 0
        y = int(zufall() * rand)
        x = int(zufall() * rand)
        for _ in range(k):
            # a step of up to 25 m each way, kept inside the area
            y = min(rand, max(0, y + int((zufall() - 0.5) * 50_000)))
            x = min(rand, max(0, x + int((zufall() - 0.5) * 50_000)))
            while (y, x) in belegt:
                y = y + 1 if y < rand else y - 1
            belegt.add((y, x))
            ykm, xkm = Y0 + y // 1_000_000, X0 + x // 1_000_000
            nb = ykm % 100 * 100 + xkm % 100
            nr = naechste.get(nb, 1)
            naechste[nb] = nr + 1
            pa = PA[int(zufall() * len(PA))]
            yv, yn = divmod(y, 1000)
            xv, xn = divmod(x, 1000)
            zeilen.append(b"%4d.%05d  %1d %03d          %03d  %1d  %07d.%03d %07d.%03d\r\n"
                          % (nb, nr, pa, va, ls, ps, Y0 * 1000 + yv, yn, X0 * 1000 + xv, xn))
    return zeilen


def main():
    a = argparse.ArgumentParser(prog="bench/gen.py", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("n", metavar="N", type=int, help="number of points (0 to 999999 for a list pkwandl converts)")
    a.add_argument("ziel", metavar="DIR", help="folder to write B<N>.KDL and BENCH.INF into")
    o = a.parse_args()
    if o.n < 0:
        a.error("N must not be negative")
    with open(os.path.join(o.ziel, "BENCH.INF"), "wb") as f:
        f.write(b"; Benchmark\r\n[AMT]\r\n")
        for i in range(12):
            f.write(b"AMT%02d = %d\r\n" % (i, 3400 + i * 17))
        f.write(b"[GEMARKUNG]\r\n")
        for i in range(150):
            f.write(b"GEM%03d = %d %d\r\n" % (i, 120000 + i * 7, 1 if i % 3 else 3))
    with open(os.path.join(o.ziel, f"B{o.n}.KDL"), "wb") as f:
        f.write(b"".join(projekt(o.n)))


main()
