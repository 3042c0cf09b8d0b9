#!/usr/bin/python3
"""cmake/StratolineWarnings.cmake: a compiler's warning stops only the builds that ask for it.

A tiny project includes the module and compiles one source with an unused variable, once as a
person's or a packager's plain configure leaves it and once as the project's own checks configure
it (-DWARNINGS_AS_ERRORS=ON)."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CMAKE_FOLDER = pathlib.Path(__file__).resolve().parent.parent.parent / "cmake"
PROJECT = f"""cmake_minimum_required(VERSION 3.25)
project(warnings_policy LANGUAGES CXX)
list(APPEND CMAKE_MODULE_PATH "{CMAKE_FOLDER}")
include(StratolineWarnings)
add_executable(warns warns.cpp)
"""
WARNING_SOURCE = "int main() {\n    int unused = 0;\n    return 0;\n}\n"


def build(folder, *options):
    """Configures and builds the tiny project; its exit status and everything it printed."""
    source = folder / "source"
    binary = folder / ("build" + "".join(options))
    configure = subprocess.run(["cmake", "-S", source, "-B", binary, "-G", "Ninja", *options],
                               capture_output=True, text=True)
    if configure.returncode != 0:
        raise AssertionError("configure failed:\n" + configure.stdout + configure.stderr)
    built = subprocess.run(["cmake", "--build", binary], capture_output=True, text=True)
    return built.returncode, built.stdout + built.stderr


class WarningsPolicy(unittest.TestCase):
    def test_a_warning_stops_only_the_checks_builds(self):
        with tempfile.TemporaryDirectory() as name:
            folder = pathlib.Path(name)
            (folder / "source").mkdir()
            (folder / "source" / "CMakeLists.txt").write_text(PROJECT)
            (folder / "source" / "warns.cpp").write_text(WARNING_SOURCE)
            for options, stops in (((), False), (("-DWARNINGS_AS_ERRORS=ON",), True)):
                with self.subTest(options=options):
                    status, output = build(folder, *options)
                    self.assertIn("unused variable", output)
                    self.assertEqual(status != 0, stops, output)


if __name__ == "__main__":
    sys.exit(unittest.main())
