#!/usr/bin/python3
"""Draws the dialogs' pictures into the folder given: the tone picker's picture of tones
(gray_Bitmap.tiff, 201 x 81: warm to cool across, dark to light upward), its marker (-7758.tiff,
a ring on magenta, which the picker makes transparent) and the clock cursor's eight frames
(clockCursor1.tiff to clockCursor8.tiff, 16 x 16, the hand turned by an eighth each), and the
history lists' icons (16 x 16): the default favourite's filled star (mark.tiff), the other
rows that carry no mark (no_mark.tiff, transparent: the other favourites, the user's own paper
sizes and the prints that ended without error), and a print that did not finish (mark2.tiff: a
sheet printed only at its top, crossed out in red); and the note alert's icon (note.tiff, 64 x 64:
a speech balloon with an exclamation mark) and the caution alert's icon (caution.tiff, 64 x 64: a
yellow warning triangle with an exclamation mark); and the colour tab's end icons beside its scales (16 x 16 PNGs: a disc of each balance colour, dark and
bright, weak and strong contrast, pale and vivid colour, cool and warm grey) with the crossed-out
disc of a saturation that a grey image cannot take (notuse_sat.png); and the tone-curve editor's
background (toneCurveBack.tiff, 262 x 262: a white square of the curve's values 3 points in from
the lower-left corner, with quarter lines and the identity dotted) and its cursor
(toneCursor2.tiff, 16 x 16: a ringed cross, its centre at (7, 7)); and the preview's cursors
(16 x 16, their hot spot at (8, 8)): the resize arrows along the upper-left to lower-right
diagonal (arrowCursorA.tiff) and along the other one (arrowCursorB.tiff), and the magnifier with
a minus (zoomOutCursor.tiff)."""
import math
import pathlib
import sys

from PIL import Image, ImageDraw

TONE_SIZE = (201, 81)
MARKER_SIZE = 11
CURSOR_SIZE = 16
CURSOR_FRAMES = 8
ICON_SIZE = 16
NOTE_SIZE = 64
NOTE_SUPERSAMPLING = 4  # drawn larger, then reduced, for smooth edges
STAR_POINTS = 5
GOLD = (230, 170, 20, 255)
GREY = (120, 120, 120, 255)
WHITE = (255, 255, 255, 255)
RED = (205, 30, 30, 255)
MAGENTA = (255, 0, 255)


def tone_picture():
    width, height = TONE_SIZE
    picture = Image.new("RGB", TONE_SIZE)
    for y in range(height):
        light = 0.35 + 0.5 * (height - 1 - y) / (height - 1)
        for x in range(width):
            warmth = (x - (width - 1) / 2) / ((width - 1) / 2)  # -1 cool .. 1 warm
            red = light * (1 + 0.12 * warmth)
            blue = light * (1 - 0.12 * warmth)
            picture.putpixel((x, y), tuple(min(255, round(255 * v)) for v in (red, light, blue)))
    return picture


def marker():
    picture = Image.new("RGB", (MARKER_SIZE, MARKER_SIZE), MAGENTA)
    draw = ImageDraw.Draw(picture)
    draw.ellipse((0, 0, MARKER_SIZE - 1, MARKER_SIZE - 1), outline=(255, 255, 255), width=2)
    draw.ellipse((2, 2, MARKER_SIZE - 3, MARKER_SIZE - 3), outline=(0, 0, 0), width=1)
    return picture


def cursor_frame(frame):
    picture = Image.new("RGBA", (CURSOR_SIZE, CURSOR_SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.ellipse((1, 1, CURSOR_SIZE - 2, CURSOR_SIZE - 2), fill=(255, 255, 255, 255),
                 outline=(0, 0, 0, 255))
    centre = (CURSOR_SIZE - 1) / 2
    angle = 2 * math.pi * frame / CURSOR_FRAMES
    tip = (centre + 5 * math.sin(angle), centre - 5 * math.cos(angle))
    draw.line((centre, centre) + tip, fill=(0, 0, 0, 255), width=2)
    return picture


def star(fill, outline):
    picture = Image.new("RGBA", (ICON_SIZE, ICON_SIZE), (0, 0, 0, 0))
    centre = (ICON_SIZE - 1) / 2
    corners = []
    for corner in range(2 * STAR_POINTS):
        radius = 7.5 if corner % 2 == 0 else 3.2
        angle = math.pi * corner / STAR_POINTS
        corners.append((centre + radius * math.sin(angle), centre + 0.5 - radius * math.cos(angle)))
    ImageDraw.Draw(picture).polygon(corners, fill=fill, outline=outline)
    return picture


def unfinished_sheet():
    picture = Image.new("RGBA", (ICON_SIZE, ICON_SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.rectangle((2, 1, 11, 14), fill=WHITE, outline=GREY)
    for line in (4, 6):
        draw.line((4, line, 9, line), fill=GREY)
    # The cross stands out of the sheet's lower right corner, so that it reads at a glance.
    draw.line((8, 8, 14, 14), fill=RED, width=2)
    draw.line((8, 14, 14, 8), fill=RED, width=2)
    return picture


def note():
    scale = NOTE_SUPERSAMPLING
    size = NOTE_SIZE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    balloon = (4 * scale, 4 * scale, 60 * scale, 48 * scale)
    tail = [(16 * scale, 42 * scale), (30 * scale, 44 * scale), (12 * scale, 60 * scale)]
    outline = (40, 90, 160, 255)
    draw.ellipse(balloon, fill=outline)
    draw.polygon(tail, fill=outline)
    inner = tuple(edge + (2 * scale if n < 2 else -2 * scale) for n, edge in enumerate(balloon))
    draw.ellipse(inner, fill=(245, 248, 252, 255))
    draw.polygon([(x, y - 3 * scale) for x, y in tail[:2]] + [(14 * scale, 55 * scale)],
                 fill=(245, 248, 252, 255))
    mark = (32 * scale, 0)
    draw.rounded_rectangle((mark[0] - 3 * scale, 12 * scale, mark[0] + 3 * scale, 32 * scale),
                           radius=3 * scale, fill=outline)
    draw.ellipse((mark[0] - 3.5 * scale, 35 * scale, mark[0] + 3.5 * scale, 42 * scale),
                 fill=outline)
    return picture.resize((NOTE_SIZE, NOTE_SIZE), Image.LANCZOS)


def caution():
    scale = NOTE_SUPERSAMPLING
    size = NOTE_SIZE * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    outer = [(32 * scale, 4 * scale), (61 * scale, 56 * scale), (3 * scale, 56 * scale)]
    inner = [(32 * scale, 11 * scale), (55 * scale, 52.5 * scale), (9 * scale, 52.5 * scale)]
    draw.polygon(outer, fill=(150, 100, 0, 255))
    draw.polygon(inner, fill=(250, 200, 40, 255))
    mark = 32 * scale
    draw.rounded_rectangle((mark - 3 * scale, 22 * scale, mark + 3 * scale, 40 * scale),
                           radius=3 * scale, fill=(30, 30, 30, 255))
    draw.ellipse((mark - 3.5 * scale, 43 * scale, mark + 3.5 * scale, 50 * scale),
                 fill=(30, 30, 30, 255))
    return picture.resize((NOTE_SIZE, NOTE_SIZE), Image.LANCZOS)


ICON_DISC = (2, 2, 13, 13)
ICON_RIM = (60, 60, 60, 255)
# The colour tab's end icons: each a disc of one colour, or a disc cut in two halves.
BALANCE_ICONS = {
    "color_red.png": (220, 40, 40),
    "color_cyan.png": (0, 170, 220),
    "color_green.png": (40, 170, 60),
    "color_magenta.png": (210, 40, 170),
    "color_blue.png": (40, 70, 220),
    "color_yellow.png": (235, 210, 30),
    "color_dark.png": (50, 50, 50),
    "color_bright.png": (250, 250, 240),
    "color_cool.png": (150, 165, 190),
    "color_warm.png": (195, 170, 140),
}
HALF_ICONS = {
    "color_weak.png": ((150, 150, 150), (110, 110, 110)),
    "color_strong.png": ((255, 255, 255), (0, 0, 0)),
    "color_pale.png": ((190, 150, 150), (150, 160, 190)),
    "color_vivid.png": ((240, 30, 30), (30, 60, 240)),
}


def disc_icon(fill, other=None):
    picture = Image.new("RGBA", (ICON_SIZE, ICON_SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.ellipse(ICON_DISC, fill=fill + (255,), outline=ICON_RIM)
    if other is not None:
        draw.pieslice(ICON_DISC, 90, 270, fill=other + (255,), outline=ICON_RIM)
    return picture


def not_used_icon():
    picture = disc_icon((200, 200, 200))
    draw = ImageDraw.Draw(picture)
    draw.line((3, 12, 12, 3), fill=(200, 30, 30, 255), width=2)
    return picture


CURVE_BACK_SIZE = 262
CURVE_OFFSET = 3  # the value 0 lies this many points in from the lower-left corner
CURVE_TOP = 255
CURVE_QUARTERS = (64, 128, 192)
CURVE_CURSOR_CENTRE = 7


def curve_back():
    picture = Image.new("RGB", (CURVE_BACK_SIZE, CURVE_BACK_SIZE), (232, 232, 232))
    draw = ImageDraw.Draw(picture)

    def row(value):  # the picture's rows run downward, the values upward
        return CURVE_BACK_SIZE - 1 - (CURVE_OFFSET + value)

    def column(value):
        return CURVE_OFFSET + value

    draw.rectangle((column(0), row(CURVE_TOP), column(CURVE_TOP), row(0)), fill=(255, 255, 255),
                   outline=(150, 150, 150))
    for value in CURVE_QUARTERS:
        draw.line((column(value), row(CURVE_TOP), column(value), row(0)), fill=(215, 215, 215))
        draw.line((column(0), row(value), column(CURVE_TOP), row(value)), fill=(215, 215, 215))
    for value in range(0, CURVE_TOP + 1, 4):
        draw.point((column(value), row(value)), fill=(185, 185, 185))
    return picture


def curve_cursor():
    size = CURSOR_SIZE
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    c = CURVE_CURSOR_CENTRE
    draw.ellipse((c - 4, c - 4, c + 4, c + 4), outline=(255, 255, 255, 255), width=3)
    draw.ellipse((c - 4, c - 4, c + 4, c + 4), outline=(0, 0, 0, 255), width=1)
    draw.line((c, 0, c, 2 * c), fill=(0, 0, 0, 255))
    draw.line((0, c, 2 * c, c), fill=(0, 0, 0, 255))
    return picture


def diagonal_arrows(falling):
    """A two-headed arrow through the centre (8, 8), white with a black core."""
    picture = Image.new("RGBA", (CURSOR_SIZE, CURSOR_SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    near, far = 2, CURSOR_SIZE - 2

    def point(x, y):
        return (x, y) if falling else (x, CURSOR_SIZE - y)

    head = 5
    for colour, width in (((255, 255, 255, 255), 4), ((0, 0, 0, 255), 2)):
        draw.line(point(near, near) + point(far, far), fill=colour, width=width)
        for tip, sign in ((near, 1), (far, -1)):
            draw.line(point(tip, tip) + point(tip + sign * head, tip), fill=colour, width=width)
            draw.line(point(tip, tip) + point(tip, tip + sign * head), fill=colour, width=width)
    return picture


def zoom_out():
    """A magnifier whose lens, centred on (8, 8), holds a minus."""
    picture = Image.new("RGBA", (CURSOR_SIZE, CURSOR_SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    centre, radius = 8, 5
    draw.line((centre + 4, centre + 4, CURSOR_SIZE - 1, CURSOR_SIZE - 1), fill=(0, 0, 0, 255),
              width=3)
    draw.ellipse((centre - radius, centre - radius, centre + radius, centre + radius),
                 fill=(255, 255, 255, 255), outline=(0, 0, 0, 255), width=2)
    draw.line((centre - 3, centre, centre + 3, centre), fill=(0, 0, 0, 255), width=2)
    return picture


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    tone_picture().save(folder / "gray_Bitmap.tiff")
    marker().save(folder / "-7758.tiff")
    for frame in range(CURSOR_FRAMES):
        cursor_frame(frame).save(folder / f"clockCursor{frame + 1}.tiff")
    star(GOLD, (150, 100, 0, 255)).save(folder / "mark.tiff")
    Image.new("RGBA", (ICON_SIZE, ICON_SIZE), (0, 0, 0, 0)).save(folder / "no_mark.tiff")
    unfinished_sheet().save(folder / "mark2.tiff")
    note().save(folder / "note.tiff")
    caution().save(folder / "caution.tiff")
    for name, fill in BALANCE_ICONS.items():
        disc_icon(fill).save(folder / name)
    for name, (fill, other) in HALF_ICONS.items():
        disc_icon(fill, other).save(folder / name)
    not_used_icon().save(folder / "notuse_sat.png")
    curve_back().save(folder / "toneCurveBack.tiff")
    curve_cursor().save(folder / "toneCursor2.tiff")
    diagonal_arrows(True).save(folder / "arrowCursorA.tiff")
    diagonal_arrows(False).save(folder / "arrowCursorB.tiff")
    zoom_out().save(folder / "zoomOutCursor.tiff")


if __name__ == "__main__":
    main()
