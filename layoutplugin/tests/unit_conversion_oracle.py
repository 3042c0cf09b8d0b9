"""Host unit conversion worked out exactly with decimal arithmetic: each input line holds
from-unit, value, resolution and to-unit (the two floats as exact hexadecimal doubles); each
output line the converted length as a decimal with 30 significant digits."""

import decimal
import sys

decimal.getcontext().prec = 60
D = decimal.Decimal
MM_PER_INCH = D("25.4")
RULER_POINTS_PER_INCH = D(72)
NOT_CONVERTED = {"#Ang", "#Pnt", "#Prc"}


def exact(hex_double):
    return D(float.fromhex(hex_double))


def to_pixels(unit, value, resolution):
    if unit == "#Pxl":
        return value
    if unit == "#Mlm":
        return value / MM_PER_INCH * resolution
    if unit == "#Rlt":
        return resolution / RULER_POINTS_PER_INCH * value
    if unit == "#Rsl":
        return value * resolution
    return D(0)


def whole_pixels(pixels):
    return int(pixels.to_integral_value(rounding=decimal.ROUND_HALF_UP))


def from_pixels(unit, pixels, resolution):
    pixels = D(pixels)
    if unit == "#Pxl":
        return pixels
    if resolution == 0:
        return D(0)
    if unit == "#Mlm":
        return pixels / resolution * MM_PER_INCH
    if unit == "#Rlt":
        return pixels / (resolution / RULER_POINTS_PER_INCH)
    if unit == "#Rsl":
        return pixels / resolution
    return D(0)


def convert(from_unit, value, resolution, to_unit):
    if from_unit in NOT_CONVERTED:
        return D(0)
    pixels = whole_pixels(to_pixels(from_unit, value, resolution))
    return from_pixels(to_unit, pixels, resolution)


def main(cases_path, results_path):
    with open(cases_path) as cases, open(results_path, "w") as results:
        for line in cases:
            from_unit, value, resolution, to_unit = line.rstrip("\n").split("|")
            result = convert(from_unit, exact(value), exact(resolution), to_unit)
            results.write(format(+result.normalize(decimal.Context(prec=30)), "f") + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
