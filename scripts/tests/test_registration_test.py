#!/usr/bin/python3
"""The tests of this build as CTest holds them: a test holds a lock only when it must not run beside
the others of that lock, and such a test is started first.

The only lock is the one of the tests that start an image-editing host or open the print dialog;
every other test runs side by side with the rest. A lock of any other name (a property's name
read as the lock, say) would make its tests run one at a time.

Usage: test_registration_test.py BUILD_DIR HOST_LOCK LOCKED_TEST_COST"""
import json
import subprocess
import sys
import unittest

BUILD_DIR, HOST_LOCK, LOCKED_TEST_COST = sys.argv[1:4] if len(sys.argv) == 4 else (None,) * 3


def registered_tests():
    """Each test's name and properties, as CTest lists them."""
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=BUILD_DIR, check=True,
                             capture_output=True, text=True)
    return {test["name"]: {p["name"]: p["value"] for p in test.get("properties", [])}
            for test in json.loads(listing.stdout)["tests"]}


class TestRegistration(unittest.TestCase):
    def test_only_the_host_tests_hold_a_lock_and_they_start_first(self):
        tests = registered_tests()
        locked = {name: properties for name, properties in tests.items()
                  if "RESOURCE_LOCK" in properties}
        self.assertTrue(locked, "no test holds the host lock")
        self.assertLess(len(locked), len(tests), "every test holds a lock")
        for name, properties in locked.items():
            with self.subTest(name):
                self.assertEqual(properties["RESOURCE_LOCK"], [HOST_LOCK])
                self.assertEqual(properties.get("COST"), float(LOCKED_TEST_COST))


if __name__ == "__main__":
    if BUILD_DIR is None:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=sys.argv[:1])
