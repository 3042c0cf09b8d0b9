#!/usr/bin/python3
"""scripts/setup while another package installation holds the package system's lock.

apt-get, dpkg-query and sudo are stand-ins on PATH: dpkg-query finds no package installed, and
apt-get fails as the real one does while the lock is held (for as many calls as the file
FAKE_LOCK_CALLS counts down, so that no load on the machine changes what setup sees), else records
its arguments."""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

SETUP = pathlib.Path(__file__).resolve().parent.parent / "setup"
LOCK_HELD = ("E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 "
             "(apt-get)\nE: Unable to acquire the dpkg frontend lock "
             "(/var/lib/dpkg/lock-frontend), is another process using it?")
FAKE_APT_GET = f"""#!/bin/bash
if [ -n "$FAKE_OTHER_ERROR" ]; then echo "$FAKE_OTHER_ERROR" >&2; exit 100; fi
held=$(cat "$FAKE_LOCK_CALLS")
if [ "$held" -gt 0 ]; then
  echo $((held - 1)) >"$FAKE_LOCK_CALLS"
  printf '%s\\n' '{LOCK_HELD}' >&2
  exit 100
fi
echo "$*" >>"$FAKE_APT_LOG"
"""
STAND_INS = {
    "apt-get": FAKE_APT_GET,
    "dpkg-query": "#!/bin/bash\nexit 1\n",
    "sudo": '#!/bin/bash\nexec "$@"\n',
}


class SetupWaitsForTheLock(unittest.TestCase):
    def run_setup(self, folder, held_calls, wait, other_error=""):
        """Runs setup with the lock held for apt-get's first `held_calls` calls: status, stderr,
        apt-get's calls that got through, and the seconds it took."""
        bin_folder = folder / "bin"
        bin_folder.mkdir(exist_ok=True)
        for name, text in STAND_INS.items():
            (bin_folder / name).write_text(text)
            (bin_folder / name).chmod(0o755)
        log = folder / "apt-get.log"
        log.unlink(missing_ok=True)
        lock_calls = folder / "lock-calls"
        lock_calls.write_text(f"{held_calls}\n")
        environment = dict(os.environ, PATH=f"{bin_folder}:{os.environ['PATH']}",
                           SETUP_LOCK_WAIT=str(wait), FAKE_APT_LOG=str(log),
                           FAKE_LOCK_CALLS=str(lock_calls),
                           FAKE_OTHER_ERROR=other_error)
        start = time.monotonic()
        done = subprocess.run([SETUP], env=environment, capture_output=True, text=True,
                              timeout=120)
        calls = log.read_text().splitlines() if log.exists() else []
        return done.returncode, done.stderr, calls, time.monotonic() - start

    def test_waits_for_a_lock_that_ends_within_the_wait(self):
        with tempfile.TemporaryDirectory() as name:
            status, errors, calls, _ = self.run_setup(pathlib.Path(name), held_calls=2, wait=60)
        self.assertEqual(status, 0, errors)
        self.assertEqual(errors.count("waiting up to 60 s"), 1, errors)
        self.assertIn("/var/lib/dpkg/lock-frontend", errors)
        self.assertEqual([call.split()[0] for call in calls], ["update", "install"])

    def test_gives_up_after_the_wait_and_says_why(self):
        with tempfile.TemporaryDirectory() as name:
            status, errors, calls, took = self.run_setup(pathlib.Path(name),
                                                         held_calls=1_000_000, wait=1)
        self.assertNotEqual(status, 0)
        self.assertIn("still holds the lock after 1 s", errors)
        self.assertEqual(calls, [])
        self.assertLess(took, 30)

    def test_other_failures_are_not_waited_for(self):
        with tempfile.TemporaryDirectory() as name:
            status, errors, _, took = self.run_setup(
                pathlib.Path(name), held_calls=0, wait=60,
                other_error="E: Unable to locate package libfoo-dev")
        self.assertNotEqual(status, 0)
        self.assertIn("Unable to locate package libfoo-dev", errors)
        self.assertNotIn("waiting", errors)
        self.assertLess(took, 30)


if __name__ == "__main__":
    sys.exit(unittest.main())
