#!/usr/bin/python3
"""Writes a real photograph as a host's preview would hand it over: 8-bit RGB, rows top to bottom,
as a binary PPM of the given size. The photograph is the one SciPy ships (a raccoon's face,
1024 x 768), resampled with Lanczos.

usage: photo_preview.py OUT.ppm WIDTH HEIGHT
"""
import sys
import warnings

from PIL import Image

with warnings.catch_warnings():
    warnings.simplefilter("ignore")  # the loader's move to another module is announced
    from scipy import misc

    photo = misc.face()


def main() -> int:
    out, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    picture = Image.fromarray(photo, "RGB").resize((width, height), Image.LANCZOS)
    with open(out, "wb") as file:
        file.write(b"P6\n%d %d\n255\n" % (width, height))
        file.write(picture.tobytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
