#!/usr/bin/python3
"""The try scripts (scripts/demo, scripts/try-gimp-plugin, scripts/try-layout) when what they need
is missing or does not start: each says so in one line of its own words, naming what to change,
and ends with status 1.

Before anything is built (the build folder stays empty, and the script ends within seconds): a
temporary folder (TMPDIR) that does not exist, or that is no folder, and for the two scripts that
open windows, a session without a display. A temporary folder that did not exist took
scripts/try-gimp-plugin through 19 s of building to mktemp's own message.

Once built: a test printer that does not start (the script's printer part run in a network
namespace of its own where another program holds the printer's port on every address the printer
tries), and the print queue that scripts/try-gimp-plugin installs for GIMP (through a stand-in for
the program that installs it, which fails as that program does: a line that says why, status 125;
what makes the real one fail is its own tests').

Usage: try_scripts_needs_test.py BUILD_DIR
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parent.parent
# Each script with the variable that runs its printer part alone and the arguments for that.
PRINTER_PARTS = {
    "demo": ({}, ["--print-only"]),
    "try-gimp-plugin": ({"TRY_GIMP_INSIDE": "1"}, []),
    "try-layout": ({"TRY_LAYOUT_INSIDE": "1"}, []),
}
WINDOWED = {
    "try-gimp-plugin": "GIMP needs a display",
    "try-layout": "the layout dialog needs a display",
}
# Far longer than a check takes, far shorter than any build.
CHECK_TIMEOUT = 20
# A printer part that stops at its printer waits for it at most 10 s.
PRINTER_PART_TIMEOUT = 60
# The loopback hosts the test printer takes: from 127.0.0.2 on, 252 of them; the user's own one
# first, then the next ones while its port is in use there, eight in all.
FIRST_HOST = 2
HOST_COUNT = 252
HOSTS_TRIED = 8
LPR_PORT = 515
# Holds the LPR port on the loopback hosts named in its arguments before it becomes the program
# named after them, which keeps the listening sockets.
PORT_HOLDER = """
import os, socket, sys
held = []
for host in sys.argv[1].split(","):
    listener = socket.socket()
    listener.bind(("127.0.0." + host, %d))
    listener.listen()
    listener.set_inheritable(True)
    held.append(listener)
os.execv(sys.argv[2], sys.argv[2:])
""" % LPR_PORT
# stratoline-gimp-try's status when it could not install the print queue, with its line.
QUEUE_NOT_INSTALLED = """#!/bin/sh
echo "stratoline-gimp-try: $2 is not started: the print queue cannot be served: cupsd did not start" >&2
exit 125
"""


class TryScriptsNeeds(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self.temporary.name)
        self.image = self.folder / "photo.png"
        self.image.write_bytes(b"not read before the checks")

    def tearDown(self):
        self.temporary.cleanup()

    def environment(self, **changes):
        """The session's environment with folders of this test and the given changes (None
        removes a variable)."""
        env = dict(os.environ, HOME=str(self.folder), XDG_CONFIG_HOME=str(self.folder / "config"),
                   DISPLAY=":0")
        env.pop("WAYLAND_DISPLAY", None)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def run_script(self, command, env, timeout):
        return subprocess.run(command, cwd=self.folder, env=env, capture_output=True, text=True,
                              timeout=timeout, stdin=subprocess.DEVNULL)

    def assert_told_in_one_line(self, run, script, *words):
        """The run ended with status 1 and said only one line, its own, holding `words`."""
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        said = (run.stdout + run.stderr).splitlines()
        self.assertEqual(len(said), 1, run.stdout + run.stderr)
        self.assertTrue(said[0].startswith(script + ": "), said[0])
        for word in words:
            self.assertIn(word, said[0])

    def check_before_building(self, script, **changes):
        """The script run with `changes` to the environment against an empty build folder: what
        it said, once it has ended without building anything."""
        build = pathlib.Path(tempfile.mkdtemp(prefix="build-", dir=self.folder))
        run = self.run_script([str(SCRIPTS / script), str(self.image)],
                              self.environment(BUILD_DIR=str(build), **changes), CHECK_TIMEOUT)
        self.assertEqual(list(build.iterdir()), [], "something was built")
        return run

    def test_a_temporary_folder_it_cannot_keep_its_work_in_is_told_before_anything_is_built(self):
        a_file = self.folder / "a-file"
        a_file.write_text("")
        cases = [(self.folder / "missing", "does not exist", "make it, or set TMPDIR"),
                 (a_file, "is no folder", "set TMPDIR to a folder")]
        for script in PRINTER_PARTS:
            for tmpdir, why, change in cases:
                with self.subTest(script=script, tmpdir=tmpdir.name):
                    run = self.check_before_building(script, TMPDIR=str(tmpdir))
                    self.assert_told_in_one_line(
                        run, script, "the temporary folder %s (TMPDIR) %s" % (tmpdir, why),
                        change)

    def test_a_session_without_a_display_is_told_before_anything_is_built(self):
        for script, needs in WINDOWED.items():
            with self.subTest(script=script):
                run = self.check_before_building(script, DISPLAY=None)
                self.assert_told_in_one_line(run, script, needs, "set DISPLAY")

    def run_printer_part(self, script, build, held_hosts=()):
        """The script's printer part in a network namespace of its own, as the script runs it
        for a user who is not root, with the LPR port held on the loopback hosts `held_hosts`."""
        variables, arguments = PRINTER_PARTS[script]
        env = self.environment(BUILD_DIR=str(build), TMPDIR=str(self.folder), **variables)
        command = [str(SCRIPTS / script), *arguments, str(self.image)]
        if held_hosts:
            command = ["/usr/bin/python3", "-c", PORT_HOLDER,
                       ",".join(str(host) for host in held_hosts), *command]
        return self.run_script(
            ["unshare", "--map-root-user", "--net", "bash", "-c",
             'ip link set lo up && exec "$0" "$@"', *command], env, PRINTER_PART_TIMEOUT)

    def test_a_test_printer_that_does_not_start_is_told_in_one_line(self):
        own = FIRST_HOST + os.getuid() % HOST_COUNT
        tried = [FIRST_HOST + (own - FIRST_HOST + step) % HOST_COUNT
                 for step in range(HOSTS_TRIED)]
        for script in PRINTER_PARTS:
            with self.subTest(script=script):
                run = self.run_printer_part(script, BUILD, held_hosts=tried)
                self.assert_told_in_one_line(run, script, "the test printer did not start: ",
                                             "in use")

    def test_a_print_queue_for_gimp_that_does_not_start_is_told_in_one_line(self):
        build = self.folder / "build"
        (build / "testing/printer").mkdir(parents=True)
        (build / "testing/printer/strato_test_printer").symlink_to(
            pathlib.Path(BUILD) / "testing/printer/strato_test_printer")
        installer = build / "gimpshell/tests/stratoline-gimp-try"
        installer.parent.mkdir(parents=True)
        installer.write_text(QUEUE_NOT_INSTALLED)
        installer.chmod(0o755)
        run = self.run_printer_part("try-gimp-plugin", build)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        # The line that tells where the printer serves, then the installer's line.
        said = (run.stdout + run.stderr).splitlines()
        self.assertEqual(len(said), 2, run.stdout + run.stderr)
        self.assertTrue(said[0].startswith("try-gimp-plugin: the test printer serves on "))
        self.assertIn("the print queue cannot be served: cupsd did not start", said[1])


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
