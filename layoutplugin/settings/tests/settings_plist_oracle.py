"""Checks a layout settings file with Python's plistlib.

Usage: settings_plist_oracle.py FILE EXPECTED_JSON

EXPECTED_JSON maps every key the file must hold (no more, no fewer) to its value; a JSON number
with a fraction ("1.0") must be a real in the file, one without ("1") an integer, and reals agree
within 1e-9. Exit status 0 when the file matches, 1 otherwise (the differences on stderr).
"""

import json
import math
import plistlib
import sys


def main():
    path, expected_text = sys.argv[1], sys.argv[2]
    expected = json.loads(expected_text)
    with open(path, "rb") as handle:
        actual = plistlib.load(handle)
    problems = []
    if not isinstance(actual, dict):
        problems.append("not a dictionary")
    else:
        if sorted(actual) != sorted(expected):
            problems.append(f"keys {sorted(actual)} != {sorted(expected)}")
        for key, want in expected.items():
            have = actual.get(key)
            if type(have) is not type(want):
                problems.append(f"{key}: {have!r} is {type(have).__name__}, not {type(want).__name__}")
            elif isinstance(want, float) and not math.isclose(have, want, abs_tol=1e-9):
                problems.append(f"{key}: {have!r} != {want!r}")
            elif not isinstance(want, float) and have != want:
                problems.append(f"{key}: {have!r} != {want!r}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
