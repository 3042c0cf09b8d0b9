#!/usr/bin/python3
"""Draws the wait window's animation into the folder given: twelve frames 1.png to 12.png,
50 x 50 RGBA on a transparent ground, each a ring of twelve dots in which one dot is dark and the
dots behind it fade out; from one frame to the next the dark dot moves one place clockwise, so the
twelve frames shown in turn make one round."""
import math
import pathlib
import sys

from PIL import Image, ImageDraw

FRAME_SIZE = 50
FRAMES = 12
DOTS = 12
SUPERSAMPLE = 4  # drawn larger, then reduced: smooth edges
RING_RADIUS = 17.0
DOT_RADIUS = 4.0
DARK = (60, 60, 60)
# Opacity of the dark dot and of each place behind it; the rest keep the last.
TRAIL_ALPHA = (255, 200, 160, 125, 100, 80)


def frame(number):
    size = FRAME_SIZE * SUPERSAMPLE
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    centre = size / 2
    head = number - 1
    for dot in range(DOTS):
        behind = (head - dot) % DOTS
        alpha = TRAIL_ALPHA[min(behind, len(TRAIL_ALPHA) - 1)]
        angle = 2 * math.pi * dot / DOTS - math.pi / 2  # dot 0 at the top, clockwise
        x = centre + RING_RADIUS * SUPERSAMPLE * math.cos(angle)
        y = centre + RING_RADIUS * SUPERSAMPLE * math.sin(angle)
        r = DOT_RADIUS * SUPERSAMPLE
        draw.ellipse((x - r, y - r, x + r, y + r), fill=DARK + (alpha,))
    return picture.resize((FRAME_SIZE, FRAME_SIZE), Image.LANCZOS)


def main(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for number in range(1, FRAMES + 1):
        frame(number).save(out / f"{number}.png")


if __name__ == "__main__":
    main(sys.argv[1])
