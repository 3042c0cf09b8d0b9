#!/usr/bin/python3
"""Draws the custom canvas-size table's row icons into the folder given, 16 x 16 RGBA TIFF: a grey
padlock for the rows the user cannot delete, the image's own size and the shipped sizes
(mark.tiff), and a transparent square for the user's sizes (no_mark.tiff), which keeps their names
in line with the others."""
import pathlib
import sys

from PIL import Image, ImageDraw

ICON_SIZE = 16
SUPERSAMPLE = 4  # drawn larger, then reduced: smooth edges
LOCK = (105, 105, 105, 255)


def padlock():
    size = ICON_SIZE * SUPERSAMPLE
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    s = SUPERSAMPLE
    # The shackle: an arch above the body.
    draw.rounded_rectangle((4.5 * s, 1.5 * s, 11.5 * s, 10 * s), radius=3.5 * s, outline=LOCK,
                           width=int(1.6 * s))
    # The body, with a keyhole.
    draw.rounded_rectangle((3 * s, 7 * s, 13 * s, 15 * s), radius=1.2 * s, fill=LOCK)
    draw.ellipse((7 * s, 9.2 * s, 9 * s, 11.2 * s), fill=(0, 0, 0, 0))
    draw.rectangle((7.6 * s, 10.5 * s, 8.4 * s, 13 * s), fill=(0, 0, 0, 0))
    return picture.resize((ICON_SIZE, ICON_SIZE), Image.LANCZOS)


def main(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    padlock().save(out / "mark.tiff")
    Image.new("RGBA", (ICON_SIZE, ICON_SIZE), (0, 0, 0, 0)).save(out / "no_mark.tiff")


if __name__ == "__main__":
    main(sys.argv[1])
