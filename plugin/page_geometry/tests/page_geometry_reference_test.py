#!/usr/bin/python3
"""The page setup panel's size arithmetic against a reference worked out here, step by step, in
exact fractions: the output and input image sizes, the image-length check, the sizes as shown
and the typed positions. The probe answers the same cases through the panel's own code.

The reference follows the panel's rules as they read, with two guards of its own: an image
without width, height or resolution, a crop narrower than a pixel, or a scale of zero or less
(no printable room, no magnification) gives 0 x 0.

Usage: page_geometry_reference_test.py PROBE
"""
import math
import random
import subprocess
import sys
import unittest
from fractions import Fraction

PROBE = None
HALF = Fraction(1, 2)
MM = 2
INCH = 4
TOO_LONG = 0x2F012E
FALLBACK_MARGINS = dict(top=30, left=30, bottom=30, right=30)
BORDERLESS_MARGINS = dict(bTop=-30, bLeft=-30, bBottom=-30, bRight=-30)
A4 = dict(paperW=2100, paperH=2970)


# The foundation's conversions: the integer part toward zero, plus one when a positive value's
# remaining fraction is a half or more.
def nearest(x):
    whole = math.trunc(x)
    return whole + (1 if x - whole >= HALF else 0)


def pixel2mm(value, resolution):
    return nearest(Fraction(value) * 254 / resolution)


def pixel2inch(value, resolution):
    return nearest(Fraction(value) / resolution * 100)


def inch2mm_tail_round(thousandths):
    magnitude = nearest(Fraction(abs(thousandths), 100) * Fraction(254, 10) * 10)
    return -magnitude if thousandths < 0 else magnitude


def image_pixels(c):
    """The pixels printed: the selection's when a range is printed; none for an empty image or
    no resolution."""
    if c["range"]:
        w, h = math.trunc(Fraction(c["cropW"])), math.trunc(Fraction(c["cropH"]))
    else:
        w, h = c["width"], c["height"]
    if w <= 0 or h <= 0 or c["hres"] <= 0 or c["vres"] <= 0:
        return None
    return w, h


def output_size(c):
    """The size on paper, in the case's unit."""
    dpi = 600 if c["res"] == 2 else 300
    pixels = image_pixels(c)
    if pixels is None:
        return 0, 0
    w, h = pixels
    k = Fraction(dpi, c["hres"])
    top, left, bottom, right = c["top"], c["left"], c["bottom"], c["right"]
    if top < bottom:
        top = bottom

    def dots(tenths):
        return Fraction(tenths * dpi, 254)

    def roll_fit(margin_left, margin_right):
        available = math.trunc(dots(c["roll"]) - (dots(margin_left) + dots(margin_right)))
        return Fraction(available) / ((h if c["dir"] == 1 else w) * k)

    if c["noFrame"]:
        scale = roll_fit(c["bLeft"], c["bRight"])
    elif c["expansion"]:
        if c["fit"] == 0:
            paper_w = math.trunc(Fraction(c["paperW"] * dpi, 254))
            paper_h = math.trunc(Fraction(c["paperH"] * dpi, 254))
            aw = math.trunc(paper_w - (dots(left) + dots(right)))
            ah = math.trunc(paper_h - (dots(top) + dots(bottom)))
            if c["dir"] == 1:
                aw, ah = ah, aw
            scale_w, scale_h = Fraction(aw) / (w * k), Fraction(ah) / (h * k)
            scale = scale_w if scale_w < scale_h else scale_h
        elif c["fit"] == 1:
            scale = roll_fit(left, right)
        elif c["fit"] == 2:
            scale = Fraction(c["mag"], 100) / 100
        else:
            return 0, 0
    else:
        scale = Fraction(1)
    if scale <= 0:
        return 0, 0
    return in_unit(math.trunc(w * scale * 10), math.trunc(h * scale * 10), c)


def in_unit(w10, h10, c):
    if c["unit"] == MM:
        return pixel2mm(w10, c["hres"]), pixel2mm(h10, c["vres"])
    if c["unit"] == INCH:
        return pixel2inch(w10, c["hres"]), pixel2inch(h10, c["vres"])
    return w10, h10


def input_size(c):
    pixels = image_pixels(c)
    if pixels is None:
        return 0, 0
    w, h = pixels
    return in_unit(w * 10, h * 10, c)


def image_length_check(c):
    if not (c["noFrame"] or (c["expansion"] and c["fit"] == 1)):
        return 0
    w, h = output_size(c)
    if c["dir"] == 1:
        w, h = h, w
    if c["unit"] == MM:
        length = h
    elif c["unit"] == INCH:
        length = inch2mm_tail_round(h)
    else:
        return 0
    return TOO_LONG if c["limit"] < length else 0


def shown(value, unit):
    """Millimetres cut to one decimal, inches cut to two."""
    if unit == INCH:
        cut = math.trunc(Fraction(value, 1000) * 100)
        return "%s%d.%02d" % ("-" if cut < 0 else "", abs(cut) // 100, abs(cut) % 100)
    cut = math.trunc(Fraction(value, 100) * 10)
    return "%s%d.%d" % ("-" if cut < 0 else "", abs(cut) // 10, abs(cut) % 10)


def stored_position(text, unit):
    """Hundredths of a millimetre on whole tenths, the typed value limited first."""
    typed = Fraction(text)
    limit = Fraction("393.66") if unit == INCH else Fraction(9999)
    typed = max(-limit, min(limit, typed))
    mm = Fraction(inch2mm_tail_round(math.trunc(typed * 1000)), 100) if unit == INCH else typed
    return math.trunc(10 * mm) * 10


def size_case(**changes):
    case = dict(unit=MM, res=1, noFrame=0, expansion=1, fit=0, mag=0, dir=0, roll=6100,
                width=3000, height=2000, hres=300, vres=300, range=0, cropW="0", cropH="0",
                limit=1800000, **A4, **FALLBACK_MARGINS, **BORDERLESS_MARGINS)
    case.update(changes)
    return case


def probe(lines):
    result = subprocess.run([PROBE], input="".join(line + "\n" for line in lines),
                            capture_output=True, text=True, timeout=60, check=True)
    answers = []
    for line in result.stdout.splitlines():
        answers.append(dict(field.split("=", 1) for field in line.split()))
    return answers


def probe_sizes(cases):
    lines = ["size " + " ".join("%s=%s" % item for item in case.items()) for case in cases]
    return probe(lines)


def pair(text):
    return tuple(int(part) for part in text.split(","))


class AcceptanceNumbers(unittest.TestCase):
    def test_a4_fit_to_paper_in_both_units(self):
        mm, inch = size_case(), size_case(unit=INCH)
        self.assertEqual(output_size(mm), (20396, 13597))
        self.assertEqual((shown(20396, MM), shown(13597, MM)), ("203.9", "135.9"))
        self.assertEqual(output_size(inch), (8030, 5353))
        self.assertEqual((shown(8030, INCH), shown(5353, INCH)), ("8.03", "5.35"))
        answers = probe_sizes([mm, inch])
        self.assertEqual(pair(answers[0]["out"]), (20396, 13597))
        self.assertEqual(answers[0]["outText"], "203.9,135.9")
        self.assertEqual(pair(answers[1]["out"]), (8030, 5353))
        self.assertEqual(answers[1]["outText"], "8.03,5.35")
        self.assertEqual(pair(answers[0]["paperDots"]), (2409, 3436))

    def test_sideways_exchanges_the_available_sides(self):
        # 3436 dots across and 2409 down: the width scale 3436 / 3000 is the smaller.
        sideways = size_case(dir=1)
        self.assertEqual(output_size(sideways), (pixel2mm(34360, 300), pixel2mm(22906, 300)))
        self.assertEqual(pair(probe_sizes([sideways])[0]["out"]), output_size(sideways))

    def test_borderless_roll_of_6100_at_300_dpi(self):
        borderless = size_case(noFrame=1)
        answer = probe_sizes([borderless])[0]
        self.assertEqual(int(answer["rollDots"]), 7275)
        self.assertEqual(output_size(borderless), (pixel2mm(72750, 300), pixel2mm(48500, 300)))
        self.assertEqual(pair(answer["out"]), output_size(borderless))

    def test_typed_positions(self):
        cases = [("1.00", INCH, 2540), ("4.02", INCH, 10210), ("393.66", INCH, 999890),
                 ("393.67", INCH, 999890), ("9999", MM, 999900), ("-10000", MM, -999900)]
        answers = probe(["position unit=%d text=%s" % (unit, text) for text, unit, _ in cases])
        for (text, unit, expected), answer in zip(cases, answers):
            self.assertEqual(stored_position(text, unit), expected, text)
            self.assertEqual(int(answer["value"]), expected, text)


def random_case(rng):
    resolutions = [72, 96, 150, 200, 240, 300, 350, 360, 600, 720, 1200, rng.randint(1, 3000)]
    case = size_case(
        unit=rng.choice([MM, INCH, MM, INCH, 3]),
        res=rng.choice([1, 2, 1, 2, 0]),
        noFrame=int(rng.random() < 0.3),
        expansion=int(rng.random() < 0.85),
        fit=rng.choice([0, 0, 1, 2, 2, 4]),
        mag=rng.randint(500, 60000),
        dir=rng.choice([0, 1]),
        paperW=rng.choice([2100, 2970, 4200, 6100, rng.randint(500, 20000)]),
        paperH=rng.choice([2970, 4200, 5940, rng.randint(500, 200000)]),
        roll=rng.choice([2540, 3556, 6100, 9144, 11176, rng.randint(500, 16000)]),
        top=rng.randint(0, 300), left=rng.randint(0, 300),
        bottom=rng.choice([30, 50, 230, rng.randint(0, 300)]), right=rng.randint(0, 300),
        bLeft=rng.choice([-30, rng.randint(-60, 10)]),
        bRight=rng.choice([-30, rng.randint(-60, 10)]),
        width=rng.randint(1, 30000), height=rng.randint(1, 30000),
        hres=rng.choice(resolutions), vres=rng.choice(resolutions),
        range=int(rng.random() < 0.25))
    if case["range"]:
        case["cropW"] = "%.3f" % (rng.randint(0, case["width"] * 1000) / 1000)
        case["cropH"] = "%.3f" % (rng.randint(0, case["height"] * 1000) / 1000)
    if rng.random() < 0.03:
        case[rng.choice(["width", "height", "hres", "vres"])] = rng.choice([0, -1, -300])
    # Half the limits lie within a few hundredths of a millimetre of the image's length.
    width, length = output_size(case)
    if case["dir"] == 1:
        length = width
    if case["unit"] == INCH:
        length = inch2mm_tail_round(length)
    near = max(0, length + rng.randint(-3, 3))
    case["limit"] = near if rng.random() < 0.5 else rng.randint(0, 2000000)
    return case


class Sweep(unittest.TestCase):
    def test_many_cases_match_the_reference_exactly(self):
        rng = random.Random(20261211)
        cases = [random_case(rng) for _ in range(5000)]
        for case, answer in zip(cases, probe_sizes(cases)):
            expected = output_size(case)
            self.assertEqual(pair(answer["out"]), expected, case)
            self.assertEqual(pair(answer["in"]), input_size(case), case)
            self.assertEqual(int(answer["check"]), image_length_check(case), case)
            if case["unit"] in (MM, INCH):
                self.assertEqual(answer["outText"],
                                 "%s,%s" % (shown(expected[0], case["unit"]),
                                            shown(expected[1], case["unit"])), case)

    def test_typed_positions_match_the_reference(self):
        rng = random.Random(49)
        cases = []
        for _ in range(3000):
            unit = rng.choice([MM, INCH])
            whole = rng.choice([rng.randint(0, 12), rng.randint(0, 400), rng.randint(0, 12000)])
            decimals = rng.randint(0, 4)
            text = str(whole)
            if decimals:
                text += "." + "".join(rng.choice("0123456789") for _ in range(decimals))
            if rng.random() < 0.3:
                text = "-" + text
            cases.append((text, unit))
        answers = probe(["position unit=%d text=%s" % (unit, text) for text, unit in cases])
        for (text, unit), answer in zip(cases, answers):
            self.assertEqual(int(answer["value"]), stored_position(text, unit), (text, unit))


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
