#!/usr/bin/python3
"""The whole suite's runs: scripts/test shuffles the GoogleTest programs' tests with a seed it
prints, and scripts/flaky runs scripts/test again and again and lists what failed in any run.

Both run as copies in a small folder, with stand-ins: for scripts/test, cmake and ctest (ctest
notes the shuffle it was given), and for scripts/flaky, scripts/test itself, which prints what
CTest prints and fails the tests that the file FAKE_FAILURES names for the run's number."""
import os
import pathlib
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parent.parent

FAKE_CTEST = """#!/bin/sh
echo "shuffle=$GTEST_SHUFFLE seed=$GTEST_RANDOM_SEED" >"$FAKE_CTEST_LOG"
"""

# A run of a suite of three tests: the run's number counts up in FAKE_RUN, and the tests named
# on the line of FAKE_FAILURES that starts with that number fail, each saying so in its output.
FAKE_SUITE_RUN = """#!/bin/bash
run=$(( $(cat "$FAKE_RUN" 2>/dev/null || echo 0) + 1 ))
echo "$run" >"$FAKE_RUN"
failing=$(sed -n "s/^$run //p" "$FAKE_FAILURES")
echo "test: running the tests, the GoogleTest programs' shuffled with seed $((run * 100))"
echo "Test project /build"
number=0
failed=()
for name in Codec.RoundTrip 'Net/Discovery.Finds/2' scripts.setup_waits; do
  number=$((number + 1))
  echo "    Start $number: $name"
  if [[ " $failing " == *" $name "* ]]; then
    echo "$number/3 Test #$number: $name ..........***Failed    0.10 sec"
    echo "$name broke in run $run"
    echo
    failed+=("$number - $name (Failed)")
  else
    echo "$number/3 Test #$number: $name ..........   Passed    0.10 sec"
  fi
done
echo
echo "$(( (3 - ${#failed[@]}) * 100 / 3 ))% tests passed, ${#failed[@]} tests failed out of 3"
[ ${#failed[@]} -eq 0 ] && exit 0
echo
echo "The following tests FAILED:"
printf '\\t%s\\n' "${failed[@]}"
echo "Errors while running CTest"
exit 8
"""


def executable(path, text):
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


class ScriptsTestShuffles(unittest.TestCase):
    def run_scripts_test(self, seed):
        """Runs a copy of scripts/test with set-up, checks, cmake and ctest stubbed out, with
        GTEST_RANDOM_SEED set to `seed` or unset: its output and the shuffle that ctest was
        given."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "scripts").mkdir()
            shutil.copy(SCRIPTS / "test", root / "scripts" / "test")
            for stub in ("setup", "check-format", "check-includes"):
                executable(root / "scripts" / stub, "#!/bin/sh\nexit 0\n")
            tools = root / "tools"
            tools.mkdir()
            executable(tools / "cmake", "#!/bin/sh\nexit 0\n")
            executable(tools / "ctest", FAKE_CTEST)
            (root / "build").mkdir()
            ctest_log = root / "ctest.log"
            environment = {name: value for name, value in os.environ.items()
                           if not name.startswith("GTEST_")}
            environment.update(PATH=f"{tools}:{os.environ['PATH']}", BUILD_DIR=str(root / "build"),
                               FAKE_CTEST_LOG=str(ctest_log))
            if seed is not None:
                environment["GTEST_RANDOM_SEED"] = seed
            result = subprocess.run([str(root / "scripts" / "test")], env=environment,
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            return result.stdout, ctest_log.read_text().strip()

    def test_the_tests_run_shuffled_with_the_seed_printed(self):
        output, given = self.run_scripts_test(None)
        seed = given.split("seed=")[1]
        self.assertTrue(given.startswith("shuffle=1 "), given)
        self.assertRegex(seed, r"^[1-9][0-9]*$")
        self.assertIn(f"shuffled with seed {seed}\n", output)

    def test_a_seed_given_replays_its_order(self):
        output, given = self.run_scripts_test("4242")
        self.assertEqual(given, "shuffle=1 seed=4242")
        self.assertIn("shuffled with seed 4242\n", output)


class FlakyListsWhatFailedInAnyRun(unittest.TestCase):
    def run_flaky(self, runs, failures):
        """Runs a copy of scripts/flaky over the fake suite with `failures`, a run's number to the
        tests that fail in it: its status and output, and how many runs the suite made."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "scripts").mkdir()
            shutil.copy(SCRIPTS / "flaky", root / "scripts" / "flaky")
            executable(root / "scripts" / "test", FAKE_SUITE_RUN)
            (root / "failures").write_text(
                "".join(f"{run} {' '.join(names)}\n" for run, names in failures.items()))
            environment = dict(os.environ, BUILD_DIR=str(root / "build"),
                               FAKE_RUN=str(root / "run"), FAKE_FAILURES=str(root / "failures"))
            result = subprocess.run([str(root / "scripts" / "flaky"), str(runs)],
                                    env=environment, capture_output=True, text=True, timeout=60)
            made = int((root / "run").read_text())
            return result.returncode, result.stdout, made

    def test_every_run_passing_passes(self):
        status, output, made = self.run_flaky(3, {})
        self.assertEqual((status, made), (0, 3), output)
        self.assertIn("every run of 3 passed", output)

    def test_each_test_that_failed_is_listed_with_its_runs_and_its_output_of_each(self):
        status, output, made = self.run_flaky(
            4, {2: ["Net/Discovery.Finds/2"], 4: ["Net/Discovery.Finds/2", "Codec.RoundTrip"]})
        self.assertEqual((status, made), (1, 4), output)
        self.assertIn("2 of 4 runs failed", output)
        self.assertIn("  Codec.RoundTrip: 4\n", output)
        self.assertIn("  Net/Discovery.Finds/2: 2 4\n", output)
        for name, run in [("Net/Discovery.Finds/2", 2), ("Net/Discovery.Finds/2", 4),
                          ("Codec.RoundTrip", 4)]:
            heading = f"===== {name}, run {run} ("
            self.assertIn(heading, output)
            shown = output.split(heading)[1].split("=====")[0]
            self.assertIn(f"seed {run * 100}", shown)
            self.assertIn(f"{name} broke in run {run}", shown)
            self.assertNotIn("Start", shown)
            self.assertNotIn("Passed", shown)
        self.assertNotIn("scripts.setup_waits:", output)


if __name__ == "__main__":
    sys.exit(unittest.main())
