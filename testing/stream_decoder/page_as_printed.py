#!/usr/bin/python3
"""The page a printer received as it looks printed, rendered the way the printer prints the job,
and a line on standard output that names the rendering.

A colour job's page holds the printer's device RGB; this converts it through the printer profile
of the job's medium into sRGB (lcms2 through PIL.ImageCms, relative colorimetric, so that the
paper's white shows as white). The medium is the medium type the job's QDXA packets set on the
document, looked up in the media database of the printer's model (its function file names the
database; the media list of the build's databases gives each medium's profile).

A monochrome photo reaches the printer as grey rows, one sample a pixel (the summary that
stream_decode --summary wrote says "planes 1"); the page shows those greys as they are, neutral
(see grey_as_printed).

Usage: page_as_printed.py --model-functions MODEL_FOLDER --media media.json --profiles FOLDER
                          --summary SUMMARY JOB PAGE OUT
"""
import argparse
import glob
import json
import os
import plistlib
import struct
import sys

from PIL import Image, ImageCms

SRGB = "/usr/share/color/icc/colord/sRGB.icc"
# The QDXA packet header: magic, version, flags, operation, sequence, parameter length, two
# identifiers and the result, 20 bytes, big-endian.
HEADER = struct.Struct(">2sBBHHHIIH")
MAGIC = b"\xcd\xca"
SET_DOCUMENT = 0x0018
# The document attribute of the medium type: kind (1 byte), then the type (16 bits).
MEDIUM_TYPE_ATTRIBUTE = 2214
MEDIUM_TYPE = struct.Struct(">HBH")
DATABASE_KEY = "MdbDBName"
# A medium's QDXA identifiers in the media list; the second is the type the job sets.
MEDIUM_TYPE_ID = 1
# The raster planes of a job of grey rows, in the decoder's summary.
GREY_PLANES = "1"
# The decoded pages of large prints pass PIL's guard against decompression bombs (some 89
# megapixels); they are our own decoder's output, not untrusted input.
Image.MAX_IMAGE_PIXELS = None


def medium_type(job):
    """The medium type the job sets on its document."""
    with open(job, "rb") as file:
        stream = file.read()
    offset = 0
    while offset + HEADER.size <= len(stream):
        magic, _, _, operation, _, length, _, _, _ = HEADER.unpack_from(stream, offset)
        if magic != MAGIC:
            break
        parameters = stream[offset + HEADER.size:offset + HEADER.size + length]
        if operation == SET_DOCUMENT and len(parameters) >= MEDIUM_TYPE.size:
            attribute, _, value = MEDIUM_TYPE.unpack_from(parameters)
            if attribute == MEDIUM_TYPE_ATTRIBUTE:
                return value
        offset += HEADER.size + length
    sys.exit("page_as_printed: %s sets no medium type" % job)


def model_database(model_functions):
    """The media database file the model's function file (a list of dictionaries) names."""
    for path in glob.glob(os.path.join(model_functions, "*_Function.xml")):
        with open(path, "rb") as file:
            for functions in plistlib.load(file):
                if DATABASE_KEY in functions:
                    return functions[DATABASE_KEY]
    sys.exit("page_as_printed: no media database named in %s" % model_functions)


def medium_profile(media, database, kind):
    """The printer profile of the medium of type `kind` in `database`."""
    with open(media) as file:
        databases = json.load(file)["databases"]
    for entry in databases:
        if entry["file"] == database:
            for medium in entry["media"]:
                if medium["qdxa"][MEDIUM_TYPE_ID] == kind:
                    return medium["icc"]
    sys.exit("page_as_printed: %s holds no medium of type %d" % (database, kind))


def summary_value(summary, key):
    """The value of `key` in a stream_decode summary ("key value" lines); None when absent."""
    with open(summary) as file:
        for line in file:
            name, _, value = line.rstrip("\n").partition(" ")
            if name == key:
                return value
    return None


def grey_as_printed(page):
    """A grey job's page as printed: its greys as sRGB greys.

    The print core matches a monochrome photo into sRGB before its monochrome conversion makes
    the greys, so each grey is an sRGB tone; the printer prints grey rows with its grey inks
    through the monochrome table the job's header carries, which is what makes the inks give
    that tone, neutral. The medium's printer profile does not apply: it describes the colour path
    (device RGB through the colour inks), which a grey job never takes, and its device-RGB grey
    axis is neither neutral on the paper (it shows a purple cast) nor the grey inks' tone."""
    return page.convert("L").convert("RGB")


def colour_as_printed(page, profile_path):
    """A colour job's page of device RGB as printed: through the medium's printer profile."""
    transform = ImageCms.buildTransform(
        ImageCms.getOpenProfile(profile_path), ImageCms.getOpenProfile(SRGB), "RGB", "RGB",
        renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC)
    return ImageCms.applyTransform(page.convert("RGB"), transform)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model-functions", required=True)
    parser.add_argument("--media", required=True)
    parser.add_argument("--profiles", required=True)
    parser.add_argument("--summary", required=True, help="what stream_decode --summary wrote")
    parser.add_argument("job")
    parser.add_argument("page")
    parser.add_argument("out")
    arguments = parser.parse_args()
    page = Image.open(arguments.page)
    if summary_value(arguments.summary, "planes") == GREY_PLANES:
        grey_as_printed(page).save(arguments.out)
        print("%s: grey rows (monochrome), printed with the grey inks: the greys as they are, "
              "neutral" % arguments.out)
        return
    profile = medium_profile(arguments.media, model_database(arguments.model_functions),
                             medium_type(arguments.job))
    colour_as_printed(page, os.path.join(arguments.profiles, profile)).save(arguments.out)
    print("%s: RGB rows (colour), through the medium's printer profile %s" %
          (arguments.out, profile))


if __name__ == "__main__":
    main()
