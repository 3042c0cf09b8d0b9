#!/usr/bin/python3
"""The 256-entry tone-curve table of control points, independently, on scipy's natural CubicSpline.

  tone_curve_table_oracle.py POINTS TABLE [POINTS TABLE ...]

Each POINTS holds one "x y" pair a line, inputs strictly increasing within 0..255. Its TABLE
receives one line per input 0..255 with the lowest and the highest entry accepted there: the first
output left of the first point, the last output from the last point on, and between them the
spline's value rounded half up and clamped to 0..255. A value within 1e-6 of a half may round
either way. Exits 77 when scipy is missing.
"""
import math
import sys

try:
    from scipy.interpolate import CubicSpline
except ImportError:
    sys.exit(77)

TOP = 255
HALF_TOLERANCE = 1e-6


def rounded(value):
    return min(TOP, max(0, math.floor(value + 0.5)))


def write_table(points_path, table_path):
    with open(points_path) as f:
        points = [tuple(int(v) for v in line.split()) for line in f if line.strip()]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    curve = CubicSpline(xs, ys, bc_type="natural")
    with open(table_path, "w") as f:
        for t in range(TOP + 1):
            if t < xs[0]:
                low = high = ys[0]
            elif t >= xs[-1]:
                low = high = ys[-1]
            else:
                value = float(curve(t))
                low, high = rounded(value - HALF_TOLERANCE), rounded(value + HALF_TOLERANCE)
            f.write(f"{low} {high}\n")


def main():
    paths = sys.argv[1:]
    for i in range(0, len(paths) - 1, 2):
        write_table(paths[i], paths[i + 1])


if __name__ == "__main__":
    main()
