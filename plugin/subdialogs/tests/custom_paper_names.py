#!/usr/bin/python3
"""Writes the custom paper dialog's name cases as a C++ header: each name in UTF-8 with its
length in bytes in the text encoding of a region (Shift JIS for Japan, Mac Roman for the
others), counted here by Python's codecs, independently of the iconv conversion the dialog uses.
A name that the encoding cannot hold has no length.

Usage: custom_paper_names.py OUTPUT
"""
import codecs
import sys

KANJI = "\u5199"  # 写
HALFWIDTH_KATAKANA = "\uff71"  # ｱ
E_ACUTE = "\u00e9"

# (language, name)
CASES = [
    ("en_US.UTF-8", "a" * 63),
    ("en_US.UTF-8", "a" * 64),
    ("ja_JP.UTF-8", KANJI * 31),
    ("ja_JP.UTF-8", KANJI * 32),
    ("ja_JP.UTF-8", "a" + KANJI * 31),
    ("ja_JP.UTF-8", "aa" + KANJI * 31),
    ("ja_JP.UTF-8", HALFWIDTH_KATAKANA * 63),
    ("fr_FR.UTF-8", E_ACUTE * 63),
    ("fr_FR.UTF-8", E_ACUTE * 64),
    ("en_US.UTF-8", KANJI),
]
ENCODINGS = {"ja_JP.UTF-8": "shift_jis"}


def region_bytes(language, name):
    try:
        return len(codecs.encode(name, ENCODINGS.get(language, "mac_roman")))
    except UnicodeEncodeError:
        return None


def cpp_string(name):
    return '"' + "".join("\\x%02X" % b for b in name.encode("utf-8")) + '"'


def main(output):
    rows = []
    for language, name in CASES:
        count = region_bytes(language, name)
        rows.append('    {"%s", %s, %s},' % (language, cpp_string(name),
                                             "std::nullopt" if count is None else count))
    with open(output, "w", encoding="utf-8") as header:
        header.write("// Written by custom_paper_names.py: names and their lengths in the "
                     "region's encoding.\n#pragma once\n\n#include <optional>\n\n"
                     "struct CountedName {\n    const char* language;\n    const char* utf8;\n"
                     "    std::optional<int> regionBytes;\n};\n\n"
                     "inline const CountedName kCountedNames[] = {\n")
        header.write("\n".join(rows) + "\n};\n")


if __name__ == "__main__":
    main(sys.argv[1])
