#!/usr/bin/python3
"""Draws the test-pattern dialog's pictures into the folder given.

The axis icons (16 x 16, the low end of an adjustment and its high end, shown at the ends of the
preview's axes): discs of the colour balances (icon_red.tiff and icon_cyan.tiff, icon_green.tiff
and icon_magenta.tiff, icon_blue.tiff and icon_yellow.tiff), cool and warm grey (icon_-7946.tiff,
icon_-7944.tiff), dark and bright (brightness_low.png, brightness_high.png), weak and strong
contrast (cont_low.png, cont_high.png), pale and vivid colour (satit_low.png, satit_high.png), the
monochrome tone's arrows left and right (YX_X-.png, YX_X+.png) and down and up (YX_Y-.png,
YX_Y+.png), a soft and a hard grey wedge for the gradation (nancho.png, kocho.png), a dim and a
bright light patch for the highlights (light_L.png, light_H.png), a light and a deep shadow patch
for the shadows (shadow_L.png, shadow_H.png), and a clear and a fogged disc for the white fog
(icon_whiteL.tiff, icon_whiteH.tiff).

The swap button's pictures (24 x 24: two arrows, one up and one down, that exchange the axes): as
it shows (chgbtnUP.png), held down (chgbtnDOWN.png, darker and set a point lower) and disabled
(chgbtnDISABLE.png, grey).

The part selection's cursors (16 x 16, black arrows rimmed in white, their hot spot at the centre
(8, 8)): arrows to all four sides over the selection's inside (allArrowCursor.tiff), and two-headed
diagonal arrows for its corners, along the upper-left to lower-right diagonal (arrowCursorC.tiff)
and along the other one (arrowCursorD.tiff), drawn as the preview's corner arrows are.
"""
import pathlib
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from make_pictures import BALANCE_ICONS, CURSOR_SIZE, HALF_ICONS, diagonal_arrows

ICON_SIZE = 16
BUTTON_SIZE = 24
SUPERSAMPLING = 4  # drawn larger, then reduced, for smooth edges
RIM = (70, 70, 70, 255)
CLEAR = (0, 0, 0, 0)

# The discs of one colour, the colour balances and the tones of the colour modes, and those of
# two halves, the contrasts and the saturations: in the colours of the colour tab's end icons.
DISCS = {
    name: BALANCE_ICONS[tab_icon]
    for name, tab_icon in {
        "icon_red.tiff": "color_red.png",
        "icon_cyan.tiff": "color_cyan.png",
        "icon_green.tiff": "color_green.png",
        "icon_magenta.tiff": "color_magenta.png",
        "icon_blue.tiff": "color_blue.png",
        "icon_yellow.tiff": "color_yellow.png",
        "icon_-7946.tiff": "color_cool.png",
        "icon_-7944.tiff": "color_warm.png",
        "brightness_low.png": "color_dark.png",
        "brightness_high.png": "color_bright.png",
    }.items()
}
HALVED_DISCS = {
    name: HALF_ICONS[tab_icon]
    for name, tab_icon in {
        "cont_low.png": "color_weak.png",
        "cont_high.png": "color_strong.png",
        "satit_low.png": "color_pale.png",
        "satit_high.png": "color_vivid.png",
    }.items()
}
# The monochrome tone's arrows by the way they point (the tip's side).
ARROWS = {
    "YX_X-.png": "left",
    "YX_X+.png": "right",
    "YX_Y-.png": "down",
    "YX_Y+.png": "up",
}


def canvas(side):
    picture = Image.new("RGBA", (side * SUPERSAMPLING, side * SUPERSAMPLING), CLEAR)
    return picture, ImageDraw.Draw(picture)


def reduced(picture, side):
    return picture.resize((side, side), Image.LANCZOS)


def disc_box(inset=1):
    """The disc of an icon, in supersampled points."""
    return tuple(v * SUPERSAMPLING for v in (inset, inset, ICON_SIZE - inset, ICON_SIZE - inset))


def disc(fill, other=None):
    picture, draw = canvas(ICON_SIZE)
    draw.ellipse(disc_box(), fill=fill + (255,), outline=RIM, width=SUPERSAMPLING)
    if other is not None:
        draw.pieslice(disc_box(), 90, 270, fill=other + (255,), outline=RIM, width=SUPERSAMPLING)
    return reduced(picture, ICON_SIZE)


def arrow(direction):
    picture, draw = canvas(ICON_SIZE)
    s = SUPERSAMPLING
    # Drawn pointing right, then turned.
    draw.rectangle((2 * s, 6 * s, 9 * s, 10 * s), fill=RIM)
    draw.polygon([(8 * s, 2 * s), (14 * s, 8 * s), (8 * s, 14 * s)], fill=RIM)
    turns = {"right": 0, "up": 90, "left": 180, "down": 270}
    return reduced(picture.rotate(turns[direction]), ICON_SIZE)


def wedge(dark, light):
    """A grey wedge from `dark` on the left to `light` on the right, framed."""
    picture = Image.new("RGBA", (ICON_SIZE, ICON_SIZE), CLEAR)
    draw = ImageDraw.Draw(picture)
    left, right = 1, ICON_SIZE - 2
    for x in range(left, right + 1):
        grey = round(dark + (light - dark) * (x - left) / (right - left))
        draw.line((x, 3, x, ICON_SIZE - 4), fill=(grey, grey, grey, 255))
    draw.rectangle((left, 3, right, ICON_SIZE - 4), outline=RIM)
    return picture


def patch(ground, spot):
    """A square of `ground` with a disc of `spot` in it: the highlights and the shadows."""
    picture, draw = canvas(ICON_SIZE)
    s = SUPERSAMPLING
    draw.rectangle((1 * s, 1 * s, 15 * s, 15 * s), fill=ground + (255,), outline=RIM, width=s)
    draw.ellipse((5 * s, 5 * s, 11 * s, 11 * s), fill=spot + (255,))
    return reduced(picture, ICON_SIZE)


def fogged(veil):
    """A dark disc under a white veil of opacity `veil` (0 to 1)."""
    picture, draw = canvas(ICON_SIZE)
    draw.ellipse(disc_box(), fill=(40, 40, 60, 255), outline=RIM, width=SUPERSAMPLING)
    fog = Image.new("RGBA", picture.size, CLEAR)
    ImageDraw.Draw(fog).ellipse(disc_box(2), fill=(255, 255, 255, round(255 * veil)))
    return reduced(Image.alpha_composite(picture, fog), ICON_SIZE)


def swap_button(face, rim, arrows, drop=0):
    picture, draw = canvas(BUTTON_SIZE)
    s = SUPERSAMPLING
    draw.rounded_rectangle((1 * s, 1 * s, 23 * s, 23 * s), radius=5 * s, fill=face + (255,),
                           outline=rim + (255,), width=s)
    fill = arrows + (255,)
    top, bottom = (5 + drop) * s, (19 + drop) * s
    # Up on the left, down on the right.
    draw.polygon([(8 * s, top), (12 * s, top + 5 * s), (4 * s, top + 5 * s)], fill=fill)
    draw.rectangle((7 * s, top + 5 * s, 9 * s, bottom), fill=fill)
    draw.polygon([(16 * s, bottom), (20 * s, bottom - 5 * s), (12 * s, bottom - 5 * s)], fill=fill)
    draw.rectangle((15 * s, top, 17 * s, bottom - 5 * s), fill=fill)
    return reduced(picture, BUTTON_SIZE)


def four_way_arrows():
    """Arrows from the centre (8, 8) to all four sides, black with a white rim."""
    shape = Image.new("L", (CURSOR_SIZE, CURSOR_SIZE), 0)
    draw = ImageDraw.Draw(shape)
    middle = CURSOR_SIZE // 2
    # The arrow to the left, then mirrored to the right and turned to point up and down.
    draw.rectangle((2, middle - 1, middle, middle), fill=255)
    draw.polygon([(1, middle - 1), (3, middle - 3), (3, middle + 2), (1, middle)], fill=255)
    shape = ImageChops.lighter(shape, shape.transpose(Image.FLIP_LEFT_RIGHT))
    shape = ImageChops.lighter(shape, shape.transpose(Image.TRANSPOSE))
    picture = Image.new("RGBA", shape.size, CLEAR)
    picture.paste((255, 255, 255, 255), mask=shape.filter(ImageFilter.MaxFilter(3)))
    picture.paste((0, 0, 0, 255), mask=shape)
    return picture


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, fill in DISCS.items():
        disc(fill).save(folder / name)
    for name, (fill, other) in HALVED_DISCS.items():
        disc(fill, other).save(folder / name)
    for name, direction in ARROWS.items():
        arrow(direction).save(folder / name)
    wedge(100, 160).save(folder / "nancho.png")
    wedge(0, 255).save(folder / "kocho.png")
    patch((120, 120, 120), (190, 190, 190)).save(folder / "light_L.png")
    patch((120, 120, 120), (255, 255, 255)).save(folder / "light_H.png")
    patch((200, 200, 200), (110, 110, 110)).save(folder / "shadow_L.png")
    patch((200, 200, 200), (0, 0, 0)).save(folder / "shadow_H.png")
    fogged(0.0).save(folder / "icon_whiteL.tiff")
    fogged(0.6).save(folder / "icon_whiteH.tiff")
    swap_button((245, 245, 245), (120, 120, 120), (40, 90, 160)).save(folder / "chgbtnUP.png")
    swap_button((205, 212, 222), (90, 90, 90), (20, 60, 120), drop=1).save(
        folder / "chgbtnDOWN.png")
    swap_button((235, 235, 235), (185, 185, 185), (175, 175, 175)).save(
        folder / "chgbtnDISABLE.png")
    four_way_arrows().save(folder / "allArrowCursor.tiff")
    diagonal_arrows(True).save(folder / "arrowCursorC.tiff")
    diagonal_arrows(False).save(folder / "arrowCursorD.tiff")
    return 0


if __name__ == "__main__":
    sys.exit(main())
