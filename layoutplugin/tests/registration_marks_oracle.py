"""The canvas sizes and registration marks of a canvas print, worked out in exact fractions.

Arguments: resolution (ppi); front width, front height, thickness and bleed (mm); the bounds of
the image layer as the host reports them once the canvas grew by the sides (top left bottom right,
pixels); the output file. Writes the canvas size with the sides, the canvas size with the marks,
then sixteen lines "x0 y0 x1 y1" in 1/72 inch in drawing order: the left, right, top and bottom
groups, each at the face's two edges and then at the two fold lines.
"""
import sys
from fractions import Fraction

MM_PER_INCH = Fraction(254, 10)
MARK_MM = 10
GAP_MM = 5


def whole_pixels(value):
    """A Fraction rounded to whole pixels, halves away from zero."""
    rounded = int(abs(value) + Fraction(1, 2))
    return rounded if value >= 0 else -rounded


def mm_to_pixels(mm, ppi):
    return whole_pixels(Fraction(mm) / MM_PER_INCH * ppi)


def main():
    ppi = Fraction(sys.argv[1])
    front_width, front_height, thickness, bleed = (
        mm_to_pixels(Fraction(v), ppi) for v in sys.argv[2:6])
    top, left, bottom, right = (Fraction(v) for v in sys.argv[6:10])
    output = sys.argv[10]

    def points(pixels):
        return Fraction(whole_pixels(pixels)) * 72 / ppi

    depth = thickness + bleed
    canvas = (front_width + 2 * depth, front_height + 2 * depth)
    mark = mm_to_pixels(MARK_MM, ppi)
    gap = mm_to_pixels(GAP_MM, ppi)
    margin = mark + gap
    marked = (canvas[0] + 2 * margin, canvas[1] + 2 * margin)
    top, left, bottom, right = top + margin, left + margin, bottom + margin, right + margin
    outside = thickness + gap + bleed
    length = points(mark)

    rows = [top, bottom, top - thickness, bottom + thickness]
    columns = [left, right, left - thickness, right + thickness]
    lines = []
    for start, step in ((points(left - outside), -length), (points(right + outside), length)):
        lines += [(start, points(y), start + step, points(y)) for y in rows]
    for start, step in ((points(top - outside), -length), (points(bottom + outside), length)):
        lines += [(points(x), start, points(x), start + step) for x in columns]

    with open(output, "w", encoding="ascii") as out:
        out.write(f"{canvas[0]} {canvas[1]}\n{marked[0]} {marked[1]}\n")
        for line in lines:
            out.write(" ".join(f"{float(v):.9f}" for v in line) + "\n")


if __name__ == "__main__":
    main()
