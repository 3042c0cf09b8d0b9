#!/usr/bin/python3
"""Writes the favourite files that the import tests read, from the file formats alone: current
files with plistlib, old binary files with struct (big-endian numbers at the record offsets,
length-prefixed Mac Roman texts), old files marked with their type and creator in the
"com.apple.FinderInfo" extended attribute as a copy made with its attributes keeps it.

  make_favorite_files.py write FOLDER
      writes the fixtures named below into FOLDER
  make_favorite_files.py limits FOLDER
      writes into FOLDER the current files of LIMIT_CASES, as binary property lists, whose names,
      comments and copies lie inside and outside what the print dialog takes typed
  make_favorite_files.py check FILE VERSION PRINTER_ID NAME
      exits 0 when FILE is a property list dictionary with that Version, PrinterID and
      NameString, else 1
"""
import os
import plistlib
import struct
import sys

RECORD_SIZE = {100: 1280, 102: 2052, 200: 5634}
FINDER_INFO = "user.com.apple.FinderInfo"
OLD_TYPE_CREATOR = b"JOB Hvlk"

# Old printer codes and the printer ids they stand for.
CODE_OF_PRINTER_26 = 28
CODE_OF_PRINTER_27 = 30


class Record:
    def __init__(self, version):
        self.data = bytearray(RECORD_SIZE[version])

    def put(self, offset, fmt, *values):
        struct.pack_into(">" + fmt, self.data, offset, *values)

    def text(self, offset, value):
        raw = value.encode("mac_roman")
        self.data[offset] = len(raw)
        self.data[offset + 1 : offset + 1 + len(raw)] = raw


def group(count, record):
    return struct.pack(">h", count) + bytes(record.data)


def old_record(version, name, printer_code, flags=0):
    """A record of version 100 or 102 (they share the first 1280 bytes) or 200."""
    r = Record(version)
    r.put(256, "hh", 5, 9)
    r.text(260, name)
    r.text(324, "harbour.tif")
    r.text(580, "2010/04/12")
    r.text(612, "C+2")
    if version == 200:
        r.text(676, "SL-old")
        r.text(708, "old comment")
        r.put(1220, "H", printer_code)
        r.put(1226, "h", 12)
        r.text(1228, "Matte")
        r.put(1750, "hH", 0, 4)  # copies
        r.put(5118, "i", flags)
    else:
        if version == 102:
            r.text(1284, "Glossy Fine")  # the medium's name, which only version 1.02 has
        r.text(644, "SL-old")
        r.text(676, "old comment")
        r.put(932, "H", printer_code)
        r.put(1204, "H", 4)  # copies
        r.put(1272, "i", flags)
    return r


def current_file(version, printer_id, name, comment=None, copies=2, fmt=plistlib.FMT_XML):
    """name None leaves the name out; XML cannot hold most control characters, binary lists can."""
    root = {"Version": version, "PrinterID": printer_id, "listNumber": 7,
            "DefaultFlg": 1, "PrintFinish": 1, "Copies": copies, "UISaveVersion": 101}
    if name is not None:
        root["NameString"] = name
    if comment is not None:
        root["CommentString"] = comment
    return plistlib.dumps(root, fmt=fmt)


FIVE_MIB = 5 << 20
# (file name, name, comment, copies)
LIMIT_CASES = [
    ("limits_huge_texts.pjb2", "N" * FIVE_MIB, "C" * FIVE_MIB, 2),
    ("limits_wide_name.pjb2", "a" + "\u65e5" * 40, "wide", 2),
    ("limits_copies_0.pjb2", "Copies 0", "", 0),
    ("limits_copies_minus_5.pjb2", "Copies -5", "", -5),
    ("limits_copies_int_max.pjb2", "Copies max", "", 2**31 - 1),
    ("limits_copies_100.pjb2", "Copies 100", "", 100),
    ("limits_at_the_limits.pjb2", "N" * 63, "C" * 255, 99),
    ("limits_one_copy.pjb2", "One copy", "short", 1),
    ("limits_copies_fraction.pjb2", "Copies 2.7", "", 2.7),
    # characters that show as none: controls (only a binary list holds most of them), a line
    # break, and the overrides of bidirectional text, beside its isolates and marks, which stay
    ("limits_control_name.pjb2", "Gloss\x01 24\x7f", "", 2),
    ("limits_line_break_name.pjb2", "Matte\n24", "", 2),
    ("limits_bidi_name.pjb2", "\u202e42 ettaM\u202c \u2067x\u2069\u200f", "", 2),
]


def fixtures():
    """(file name, bytes, marked as an old file)"""
    v102 = group(1, old_record(102, "Old Glossy", CODE_OF_PRINTER_26))
    v100 = group(1, old_record(100, "Old Baryta", CODE_OF_PRINTER_26, flags=0x2000))
    v200 = group(1, old_record(200, "Old Matte", CODE_OF_PRINTER_26, flags=0x200))
    assert (len(v102), len(v100), len(v200)) == (2054, 1282, 5636)
    return [
        ("old_v102.fav", v102, True),
        ("old_v102_plain.fav", v102, False),
        ("old_v100.fav", v100, True),
        ("old_v200_long.fav", v200 + b"\xff" * 364, True),
        ("old_count0.fav", struct.pack(">h", 0) + v200[2:], True),
        ("old_count2.fav", struct.pack(">h", 2) + v200[2:] * 2, True),
        ("old_short.fav", v100[:1000], True),
        # version 2.00 cut short: longer than a whole file of version 1.02, and of version 1.00
        ("old_v200_cut.fav", v200[:2 + 5634 // 2], True),
        ("old_v200_cut_early.fav", v200[:1500], True),
        ("old_other_printer.fav",
         group(1, old_record(200, "Old Other", CODE_OF_PRINTER_27)), True),
        ("current.pjb2", current_file(100, 26, "Night Sky"), False),
        ("current_v99.pjb2", current_file(99, 26, "Night Sky"), False),
        ("current_other_printer.pjb2", current_file(100, 27, "Night Sky"), False),
        # damaged: a current file cut in its middle
        ("current_cut.pjb2", current_file(100, 26, "Night Sky")[:300], False),
        # no name the name field takes
        ("current_nameless.pjb2", current_file(100, 26, None), False),
        ("current_empty_name.pjb2", current_file(100, 26, ""), False),
        ("current_blank_name.pjb2", current_file(100, 26, " \u3000 "), False),
        ("current_hidden_name.pjb2",
         current_file(100, 26, "\u202e\x01\u202c", fmt=plistlib.FMT_BINARY), False),
        ("old_nameless.fav", group(1, old_record(200, "", CODE_OF_PRINTER_26)), True),
    ]


def write(folder):
    for name, data, old in fixtures():
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(data)
        if old:
            os.setxattr(path, FINDER_INFO, OLD_TYPE_CREATOR + bytes(24))


def write_limits(folder):
    for file_name, name, comment, copies in LIMIT_CASES:
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(current_file(100, 26, name, comment, copies, plistlib.FMT_BINARY))


def check(path, version, printer_id, name):
    with open(path, "rb") as f:
        root = plistlib.load(f)
    ok = (isinstance(root, dict) and root.get("Version") == int(version)
          and root.get("PrinterID") == int(printer_id) and root.get("NameString") == name)
    return 0 if ok else 1


def main():
    if sys.argv[1] == "write":
        write(sys.argv[2])
        return 0
    if sys.argv[1] == "limits":
        write_limits(sys.argv[2])
        return 0
    return check(*sys.argv[2:6])


if __name__ == "__main__":
    sys.exit(main())
