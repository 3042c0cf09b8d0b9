#!/usr/bin/python3
"""The preview's colours against an independent rendering with lcms2 through PIL.ImageCms.

Runs the probe given as the only argument, which opens the preview on a fixture image and writes
what it shows, then renders the same image here: the image's profile into the display's without
proof preview, and through the printer's profile into the display's with it (the print
simulated). Every sample must lie within one 8-bit step; with proof preview the preview keeps
16 bits between the two conversions while PIL rounds to 8 bits there, so that one more step is
the oracle's own. The roll preview printed across must show
the settings model's image turned clockwise, numpy's rot90 being the oracle.
"""
import pathlib
import subprocess
import sys
import tempfile

import numpy
from PIL import Image, ImageCms

TOLERANCE = 1  # 8-bit steps
# The oracle's own rounding between its two conversions.
INTERMEDIATE_ROUNDING = 1


def read(folder, name):
    return numpy.asarray(Image.open(folder / name).convert("RGB"), dtype=numpy.int16)


def check(label, shown, expected, tolerance=TOLERANCE):
    if shown.shape != expected.shape:
        print(f"{label}: shape {shown.shape}, expected {expected.shape}")
        return False
    worst = int(numpy.abs(shown - expected).max())
    print(f"{label}: largest difference {worst}")
    return worst <= tolerance


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        subprocess.run([probe, str(folder)], check=True, timeout=300)
        lines = (folder / "profiles.txt").read_text().splitlines()
        paths = dict(line.split(" ", 1) for line in lines)
        source = ImageCms.getOpenProfile(paths["source"])
        printer = ImageCms.getOpenProfile(paths["printer"])
        display = ImageCms.getOpenProfile(paths["display"])
        relative = ImageCms.Intent.RELATIVE_COLORIMETRIC

        image = Image.open(folder / "input.ppm").convert("RGB")
        unproofed = ImageCms.buildTransform(source, display, "RGB", "RGB", relative)
        # The print simulated: the image into the printer's colours, those into the display's.
        into_printer = ImageCms.buildTransform(source, printer, "RGB", "RGB", relative)
        printer_to_display = ImageCms.buildTransform(printer, display, "RGB", "RGB", relative)
        ok = check("proof off", read(folder, "shown_off.ppm"),
                   numpy.asarray(ImageCms.applyTransform(image, unproofed), dtype=numpy.int16))
        ok &= check("proof on", read(folder, "shown_proof.ppm"),
                    numpy.asarray(ImageCms.applyTransform(
                        ImageCms.applyTransform(image, into_printer), printer_to_display),
                        dtype=numpy.int16), TOLERANCE + INTERMEDIATE_ROUNDING)

        roll = Image.open(folder / "roll_input.ppm").convert("RGB")
        model = read(folder, "roll_model.ppm")
        ok &= check("roll, kept by the model", model,
                    numpy.asarray(ImageCms.applyTransform(roll, unproofed), dtype=numpy.int16))
        shown = read(folder, "roll_shown.ppm")
        turned = numpy.rot90(model, k=-1)
        if not numpy.array_equal(shown, turned):
            print(f"roll across: shown {shown.shape} is not the model's {model.shape} turned")
            ok = False
        # Its top row is the left column read from the bottom up.
        ok &= numpy.array_equal(shown[0], numpy.flipud(model[:, 0]))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
