#!/usr/bin/python3
"""The formatting check: scripts/test stops before building on a misformatted file."""
import contextlib
import os
import pathlib
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parent.parent
TOP = SCRIPTS.parent
FORMATTED = "int answer() {\n    return 42;\n}\n"
MISFORMATTED = "int answer(){return 42;}\n"


def executable(path, text):
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


@contextlib.contextmanager
def small_repository(source):
    """A repository in a temporary folder holding `source` as src/answer.cpp, with copies of
    scripts/test and scripts/check-format. Set-up and the include check are stubbed out, and cmake
    and ctest only touch the file "built"."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "scripts").mkdir()
        shutil.copy(TOP / ".clang-format", root / ".clang-format")
        for script in ("test", "check-format"):
            shutil.copy(SCRIPTS / script, root / "scripts" / script)
        for stub in ("setup", "check-includes"):
            executable(root / "scripts" / stub, "#!/bin/sh\nexit 0\n")
        tools = root / "tools"
        tools.mkdir()
        for tool in ("cmake", "ctest"):
            executable(tools / tool, f"#!/bin/sh\ntouch '{root / 'built'}'\nexit 0\n")
        (root / "src").mkdir()
        (root / "src" / "answer.cpp").write_text(source)
        subprocess.run(["git", "init", "-q", str(root)], check=True)
        (root / "build").mkdir()
        yield root


class FormatCheck(unittest.TestCase):
    def run_scripts_test(self, source):
        """Runs a copy of scripts/test in a small repository holding `source`. Returns the exit
        status, whether the build was reached and the output."""
        with small_repository(source) as root:
            environment = dict(os.environ, PATH=f"{root / 'tools'}:{os.environ['PATH']}",
                               BUILD_DIR=str(root / "build"))
            result = subprocess.run([str(root / "scripts" / "test")], env=environment,
                                    capture_output=True, text=True, timeout=120)
            return result.returncode, (root / "built").exists(), result.stdout

    def test_a_misformatted_file_fails_before_the_build(self):
        status, built, output = self.run_scripts_test(MISFORMATTED)
        self.assertNotEqual(status, 0)
        self.assertFalse(built)
        self.assertIn("src/answer.cpp", output)

    def test_a_formatted_file_goes_on_to_the_build(self):
        status, built, _ = self.run_scripts_test(FORMATTED)
        self.assertEqual(status, 0)
        self.assertTrue(built)

    def test_a_source_changed_after_a_passing_check_is_checked_again(self):
        with small_repository(FORMATTED) as root:
            check = [str(root / "scripts" / "check-format")]
            environment = dict(os.environ, CHECK_FORMAT_STAMP=str(root / "build" / "checked"))
            first = subprocess.run(check, env=environment, capture_output=True, text=True,
                                   timeout=120)
            self.assertEqual(first.returncode, 0, first.stdout)
            (root / "src" / "answer.cpp").write_text(MISFORMATTED)
            second = subprocess.run(check, env=environment, capture_output=True, text=True,
                                    timeout=120)
            self.assertNotEqual(second.returncode, 0)
            self.assertIn("src/answer.cpp", second.stdout)

    def test_the_repository_is_formatted(self):
        result = subprocess.run([str(SCRIPTS / "check-format")], capture_output=True, text=True,
                                timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    sys.exit(unittest.main())
