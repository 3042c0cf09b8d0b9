#!/usr/bin/python3
"""The page a printer received as it looks printed: the decoded page holds the printer's device
RGB; this converts it through the printer profile of the job's medium into sRGB (lcms2 through
PIL.ImageCms, relative colorimetric, so that the paper's white shows as white).

The medium is the medium type the job's QDXA packets set on the document, looked up in the media
database of the printer's model (its function file names the database; the media list of the
build's databases gives each medium's profile).

Usage: page_as_printed.py --model-functions MODEL_FOLDER --media media.json --profiles FOLDER
                          JOB PAGE OUT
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model-functions", required=True)
    parser.add_argument("--media", required=True)
    parser.add_argument("--profiles", required=True)
    parser.add_argument("job")
    parser.add_argument("page")
    parser.add_argument("out")
    arguments = parser.parse_args()
    profile = medium_profile(arguments.media, model_database(arguments.model_functions),
                             medium_type(arguments.job))
    transform = ImageCms.buildTransform(
        ImageCms.getOpenProfile(os.path.join(arguments.profiles, profile)),
        ImageCms.getOpenProfile(SRGB), "RGB", "RGB",
        renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC)
    page = Image.open(arguments.page).convert("RGB")
    ImageCms.applyTransform(page, transform).save(arguments.out)


if __name__ == "__main__":
    main()
