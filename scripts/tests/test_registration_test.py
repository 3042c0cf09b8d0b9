#!/usr/bin/python3
"""The tests of this build as CTest holds them.

The tests that start an image-editing host or open the print dialog run through the launcher of
namespaces (testing/own_processes) and start first. Where the launcher makes its namespaces they
run side by side like every other test; only where it cannot do they hold the host lock, one at a
time. No other test holds a lock: a lock of another name (a property's name read as the lock, say)
would make its tests run one at a time. The long tests of the others start next (their cost is
LONG_TEST_COST, below the host tests'), the rest after them.

Usage: test_registration_test.py BUILD_DIR LAUNCHER HOST_TEST_PROPERTIES LONG_TEST_COST"""
import json
import subprocess
import sys
import unittest

ARGUMENTS = sys.argv[1:5] if len(sys.argv) == 5 else None


def registered_tests(build):
    """Each test's command and properties, by name, as CTest lists them."""
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True)
    return {test["name"]: (test.get("command", []),
                           {p["name"]: p["value"] for p in test.get("properties", [])})
            for test in json.loads(listing.stdout)["tests"]}


def launcher_makes_namespaces(launcher):
    run = subprocess.run([launcher, "true"], capture_output=True, text=True, timeout=60)
    return run.returncode == 0 and run.stderr == ""


class TestRegistration(unittest.TestCase):
    def setUp(self):
        build, self.launcher, properties, long_cost = ARGUMENTS
        self.tests = registered_tests(build)
        words = properties.split(";")
        self.host_properties = dict(zip(words[::2], words[1::2]))
        self.long_cost = float(long_cost)

    def test_the_host_tests_start_first_and_hold_the_lock_only_without_namespaces(self):
        self.assertEqual("RESOURCE_LOCK" not in self.host_properties,
                         launcher_makes_namespaces(self.launcher))
        host_tests = [name for name, (command, _) in self.tests.items()
                      if command[:1] == [self.launcher]]
        self.assertTrue(host_tests, "no test runs through the launcher")
        for name in host_tests:
            with self.subTest(name):
                properties = self.tests[name][1]
                self.assertEqual(properties.get("COST"), float(self.host_properties["COST"]))
                lock = self.host_properties.get("RESOURCE_LOCK")
                self.assertEqual(properties.get("RESOURCE_LOCK"), [lock] if lock else None)

    def test_no_other_test_holds_a_lock_or_starts_before_the_host_tests(self):
        self.assertLess(self.long_cost, float(self.host_properties["COST"]))
        long_tests = []
        for name, (command, properties) in self.tests.items():
            if command[:1] != [self.launcher]:
                with self.subTest(name):
                    self.assertNotIn("RESOURCE_LOCK", properties)
                    if "COST" in properties:
                        self.assertEqual(properties["COST"], self.long_cost)
                        long_tests.append(name)
        self.assertTrue(long_tests, "no long test starts early")


if __name__ == "__main__":
    if ARGUMENTS is None:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=sys.argv[:1])
