#!/usr/bin/python3
"""scripts/install-gimp-plugin for a user whose GIMP has never run: GIMP's next start, with the
plug-in installed, is as clean as a first start without it (GIMP makes all of its folders, and
says nothing on standard error), and the plug-in lies in GIMP's plug-ins folder. The queue tool
of the plug-in's build lies in ~/.local/bin, where a shell whose PATH holds that folder finds it
by its name; the script says so, and, to a user whose PATH lacks the folder, how to add it.

Usage: install_gimp_plugin_test.py PLUGIN_PROGRAM QUEUE_TOOL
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

    def test_the_queue_tool_is_found_by_the_shell(self):
        for path_holds_it in (False, True):
            with self.subTest(path_holds_it=path_holds_it), \
                    tempfile.TemporaryDirectory() as folder:
                home = pathlib.Path(folder)
                bin_folder = home / ".local/bin"
                path = os.environ["PATH"]
                if path_holds_it:
                    path = "%s:%s" % (bin_folder, path)
                env = dict(os.environ, HOME=str(home), GIMP2_DIRECTORY=str(home / "gimp"),
                           PATH=path)
                (home / "gimp").mkdir()
                install = subprocess.run([str(INSTALL_SCRIPT), PROGRAM], env=env,
                                         capture_output=True, text=True, timeout=GIMP_TIMEOUT)
                self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
                tool = pathlib.Path(QUEUE_TOOL).resolve()
                self.assertIn("install-gimp-plugin: %s/jobsender-ctl -> %s " % (bin_folder, tool),
                              install.stdout)
                not_on_path = "install-gimp-plugin: %s is not on your PATH yet" % bin_folder
                self.assertEqual(not_on_path in install.stdout, not path_holds_it,
                                 install.stdout)
                found = subprocess.run(["sh", "-c", "command -v jobsender-ctl"],
                                       env=dict(env, PATH="%s:%s" % (bin_folder, path)),
                                       capture_output=True, text=True)
                self.assertEqual(found.stdout.strip(), str(bin_folder / "jobsender-ctl"))
                self.assertEqual((bin_folder / "jobsender-ctl").resolve(), tool)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    QUEUE_TOOL = sys.argv.pop(1)
    unittest.main()
