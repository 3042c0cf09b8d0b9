#!/usr/bin/python3
"""scripts/install-gimp-plugin for a user whose GIMP has never run: GIMP's next start, with the
plug-in installed, is as clean as a first start without it (GIMP makes all of its folders, and
says nothing on standard error), and the plug-in lies in GIMP's plug-ins folder.

Usage: install_gimp_plugin_test.py PLUGIN_PROGRAM
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parent.parent
INSTALL_SCRIPT = SCRIPTS / "install-gimp-plugin"
GIMP_CONSOLE = "gimp-console-2.10"
GIMP_TIMEOUT = 120
# A folder GIMP makes for its user data on its first start, and writes into when it quits.
GIMP_DATA_FOLDER = "gradients"


class InstallIntoAFreshHome(unittest.TestCase):
    def test_gimp_starts_cleanly_after_the_install(self):
        with tempfile.TemporaryDirectory() as folder:
            home = pathlib.Path(folder)
            env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
            env.pop("GIMP2_DIRECTORY", None)
            install = subprocess.run([str(INSTALL_SCRIPT), PROGRAM], env=env,
                                     capture_output=True, text=True, timeout=GIMP_TIMEOUT)
            self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
            gimp = subprocess.run([GIMP_CONSOLE, "--no-interface", "--batch", "(gimp-quit 0)"],
                                  env=env, capture_output=True, text=True,
                                  timeout=GIMP_TIMEOUT, stdin=subprocess.DEVNULL)
            self.assertEqual(gimp.returncode, 0, gimp.stderr)
            self.assertEqual(gimp.stderr, "")
            gimp_folder = home / ".config/GIMP/2.10"
            self.assertTrue((gimp_folder / GIMP_DATA_FOLDER).is_dir())
            installed = gimp_folder / "plug-ins/stratoline-print/stratoline-print"
            self.assertEqual(installed.resolve(), pathlib.Path(PROGRAM).resolve())


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
