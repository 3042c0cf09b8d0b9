#!/usr/bin/python3
"""scripts/try-gimp-plugin without GIMP's window: its printer part runs in a network namespace of
its own, as the script runs it for a user, with a stand-in for GIMP that finds the printer the
private scheduler offers and prints the image to it through the host stand-in, once for each
line of host options it is given (by default twice without options). Every job the printer
received is decoded into received-N.png in the current folder and kept, beside it the page as
printed; the printer serves on the same address on every run of the same user; the page as
printed is the image that lcms2 renders into the medium's printer profile, as the print core
matches it, and back into sRGB; a monochrome photo's page as printed is neutral, its greys those
the printer received, and the output names that rendering; a print cancelled between two whole
ones reaches the printer cut, is named as cut with the rows received, and the jobs after it are
decoded all the same, the exit status (3) telling that a job was cut; a line tells each job
before its decoding, and each page's line the pages the job holds and the copies the printer
makes of them (three copies of the family's model the try installs, which makes them itself
from one job, direct or in the background: "1 page, which the printer prints 3 times"; of a model
that is sent each copy, three pages in one job, or in the background three jobs of "1 page"); all
that GIMP writes is kept in a log beside the pages, which the last line names, and the terminal
shows what the plug-in and the script say without GIMP's chatter. Under a temporary folder too
long a path for the sockets of the run's programs (198 characters, no runtime folder of the
session's), the try still prints.

Usage: try_gimp_plugin_test.py BUILD_DIR
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

import numpy
from PIL import Image, ImageCms

SCRIPTS = pathlib.Path(__file__).resolve().parent.parent
TRY_SCRIPT = SCRIPTS / "try-gimp-plugin"
SRGB = "/usr/share/color/icc/colord/sRGB.icc"
# The profile of the medium the host stand-in prints on by default for the SL-7440.
DEFAULT_MEDIUM_PROFILE = "outside/Orvane/TARN/Profiles/SL7K_PLAIN.icc"
COPIES = 2
IMAGE_SIZE = (120, 80)
# The loopback hosts the test printer takes: 127.0.0.2 to 127.0.0.253.
FIRST_HOST = 2
HOST_COUNT = 252
RUN_TIMEOUT = 120
# The print core folds its colour stages into a lattice within three 8-bit steps for nearly all
# samples; back into sRGB the page stays within one level on average.
MEAN_LEVELS = 1.0
# A monochrome photo on "Custom Paper à la carte", a medium of the SL-7440 that offers it.
MONOCHROME_PRINT = "--monochrome --medium 107"
# A neutral grey's channels lie within two 8-bit levels (two roundings); through the medium's
# printer profile the greys of a monochrome page came out over ten levels apart (purple).
MAX_NEUTRAL_SPREAD = 2
# Cancelled at 40 % of its progress, a print reaches the printer with part of its rows.
CANCELLED_PRINT = "--cancel-at 40"
# Three copies, and the printer's jobs of them as the try tells each: the model the try installs
# makes the copies itself from one job, direct or sent by the job sender; a model that does not
# gets them as pages of one job, or from the job sender as a job for each copy. The direct prints
# come first, so that the printer receives the jobs in this order.
COPIES_TOLD = [
    ("--copies 3", ["1 page, which the printer prints 3 times"]),
    ("--model SL-2400 --copies 3", ["3 pages"]),
    ("--copies 3 --background", ["1 page, which the printer prints 3 times"]),
    ("--model SL-2400 --copies 3 --background", ["1 page"] * 3),
]
# The try's exit status when a job was cut and every job was decoded.
CUT_STATUS = 3
# What GIMP 2.10 and its TIFF loader wrote on a run, on a machine without GTK's pixmap engine.
GIMP_CHATTER = pathlib.Path(__file__).resolve().parent / "data" / "gimp_chatter.txt"
# A line of the plug-in's amid GIMP's output.
PLUG_IN_LINE = "stratoline-print: the print dialog does not open: no printer"
# A temporary folder's path longer than a socket address holds with the print server's socket
# below it.
LONG_TMPDIR_LENGTH = 198

# GIMP's stand-in: the queue's printer from the private scheduler (CUPS_SERVER), printed to
# through the host stand-in once for each line of PRINTS (the host's options for that print; a
# cancelled print ends with a failure status); it notes the queue's device URI in the file URIS
# names. With CHATTER set it writes that file's lines on both its outputs, as GIMP does, and the
# plug-in's line PLUG_IN_LINE amid them.
STAND_IN = """#!/bin/bash
set -euo pipefail
if [ -n "${CHATTER:-}" ]; then
  cat "$CHATTER" >&2
  echo "$PLUG_IN_LINE" >&2
  cat "$CHATTER"
fi
uri=$(lpstat -v | sed -n 's/^device for [^:]*: //p' | head -1)
echo "$uri" >>"$URIS"
address=${uri#*://}
address=${address%%/*}
while IFS= read -r options; do
  # shellcheck disable=SC2086
  "$BUILD_DIR/outside/host/stratoline-host" --quiet --printer "$address" $options "$1" \
    </dev/null || true
done <"$PRINTS"
"""


def photo_like_image(path):
    """Smooth colours, no pure white, so that the whole image prints."""
    width, height = IMAGE_SIZE
    x = numpy.linspace(0.0, 1.0, width)[None, :]
    y = numpy.linspace(0.0, 1.0, height)[:, None]
    red = 40 + 180 * x * numpy.ones_like(y)
    green = 30 + 170 * y * numpy.ones_like(x)
    blue = 200 - 150 * x * y
    samples = numpy.stack([red, green, blue], axis=2).round().astype(numpy.uint8)
    Image.fromarray(samples, "RGB").save(path)


def lcms2_as_printed(image, printer_profile):
    """The image matched into the printer profile as the print core does (perceptual), then
    back into sRGB as the page as printed is shown (relative colorimetric)."""
    srgb = ImageCms.getOpenProfile(SRGB)
    printer = ImageCms.getOpenProfile(printer_profile)
    with Image.open(image) as source:
        device = ImageCms.applyTransform(
            source.convert("RGB"),
            ImageCms.buildTransform(srgb, printer, "RGB", "RGB",
                                    renderingIntent=ImageCms.Intent.PERCEPTUAL))
    return numpy.asarray(ImageCms.applyTransform(
        device, ImageCms.buildTransform(printer, srgb, "RGB", "RGB",
                                        renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC)))


class TryGimpPlugin(unittest.TestCase):
    # The folder and output of the run with the default prints that the tests which only read what
    # it left share, once one of them has made it.
    default_run = None

    @classmethod
    def setUpClass(cls):
        cls.temporary = tempfile.TemporaryDirectory()
        cls.folder = pathlib.Path(cls.temporary.name)
        cls.image = cls.folder / "photo.png"
        photo_like_image(cls.image)
        cls.stand_in = cls.folder / "gimp"
        cls.stand_in.write_text(STAND_IN)
        cls.stand_in.chmod(0o755)
        cls.uris = cls.folder / "uris"

    @classmethod
    def tearDownClass(cls):
        cls.temporary.cleanup()

    def run_try(self, here, prints=("",) * COPIES, status=0, chatter="", tmpdir=None):
        """Runs the printer part of the script in `here`, as the script runs itself for a user
        who is not root, with GIMP's stand-in printing once for each string of host options in
        `prints` and writing the lines of the file `chatter`, under the temporary folder `tmpdir`
        (none: a folder in `here`) and no runtime folder of the session's; its output, once its
        exit status is `status` (its standard error in self.last_errors)."""
        prints_file = here / ".prints"
        prints_file.write_text("".join(options + "\n" for options in prints))
        env = dict(os.environ, TRY_GIMP_INSIDE="1", BUILD_DIR=BUILD, GIMP=str(self.stand_in),
                   URIS=str(self.uris), PRINTS=str(prints_file), CHATTER=str(chatter),
                   PLUG_IN_LINE=PLUG_IN_LINE)
        for name in ("HOME", "XDG_CONFIG_HOME", "STRATOLINE_CACHES", "STRATOLINE_SPOOL",
                     "STRATOLINE_DESKTOP", "TMPDIR"):
            path = here / ("." + name.lower())
            path.mkdir(exist_ok=True)
            env[name] = str(path)
        if tmpdir is not None:
            env["TMPDIR"] = str(tmpdir)
        env.pop("XDG_RUNTIME_DIR", None)
        run = subprocess.run(
            ["unshare", "--map-root-user", "--net", "bash", "-c",
             'ip link set lo up && exec "$0" "$1"', str(TRY_SCRIPT), str(self.image)],
            cwd=here, env=env, capture_output=True, text=True, timeout=RUN_TIMEOUT)
        self.assertEqual(run.returncode, status, run.stdout + run.stderr)
        self.last_errors = run.stderr
        return run.stdout

    def run_default_try(self):
        """The folder and output of a run with the default prints in a folder of its own, made
        once for the tests that only read what it left: the same run would leave the same."""
        if TryGimpPlugin.default_run is None:
            here = self.folder / "default-run"
            here.mkdir()
            TryGimpPlugin.default_run = (here, self.run_try(here))
        return TryGimpPlugin.default_run

    def test_every_received_job_is_kept_as_pages_in_the_current_folder(self):
        here, _ = self.run_default_try()
        for number in range(1, COPIES + 1):
            for name in ("received-%d.png" % number, "received-%d-srgb.png" % number):
                with self.subTest(page=name):
                    self.assertTrue((here / name).is_file(), sorted(os.listdir(here)))
                    with Image.open(here / name) as page:
                        self.assertEqual(page.size, IMAGE_SIZE)

    def test_a_temporary_folder_too_long_for_sockets_still_prints(self):
        with tempfile.TemporaryDirectory() as folder:
            here = pathlib.Path(folder)
            long_folder = here / ("t" * (LONG_TMPDIR_LENGTH - len(str(here)) - 1))
            long_folder.mkdir()
            self.assertEqual(len(str(long_folder)), LONG_TMPDIR_LENGTH)
            output = self.run_try(here, tmpdir=long_folder)
            pages = sorted(path.name for path in here.glob("received-*.png"))
        self.assertEqual(pages, sorted("received-%d%s.png" % (number, kind)
                                       for number in range(1, COPIES + 1)
                                       for kind in ("", "-srgb")), output + self.last_errors)
        self.assertNotIn("nothing was printed", output)

    def test_a_line_tells_each_job_before_its_decoding(self):
        _, output = self.run_default_try()
        lines = output.splitlines()
        told = [index for index, line in enumerate(lines)
                if re.match(r"try-gimp-plugin: decoding job \d+ of %d \(\S+\) …$" % COPIES,
                            line)]
        pages = [index for index, line in enumerate(lines)
                 if line.startswith("try-gimp-plugin: the printer's page")]
        self.assertEqual(len(told), COPIES, output)
        self.assertEqual(len(pages), COPIES, output)
        # Each job's line comes before its page, the next job's after it.
        self.assertEqual(sorted(told + pages), [index for pair in zip(told, pages)
                                                for index in pair], output)

    def test_the_terminal_shows_the_plug_in_and_the_script_and_gimps_log_keeps_the_rest(self):
        with tempfile.TemporaryDirectory() as folder:
            here = pathlib.Path(folder)
            output = self.run_try(here, chatter=GIMP_CHATTER)
            read = output + self.last_errors
            log = here / "gimp-1.log"
            kept = log.read_text() if log.exists() else ""
        chatter = [line for line in GIMP_CHATTER.read_text().splitlines() if line]
        for line in chatter:
            with self.subTest(line=line):
                self.assertNotIn(line, read)
                self.assertEqual(kept.count(line + "\n"), 2 * chatter.count(line))
        self.assertNotIn("\n\n", read)
        self.assertIn(PLUG_IN_LINE + "\n", output)
        self.assertIn(PLUG_IN_LINE + "\n", kept)
        self.assertIn("try-gimp-plugin: the printer's page: ", output)
        self.assertEqual(output.splitlines()[-1],
                         "try-gimp-plugin: what GIMP wrote is kept in %s" % log, output)

    def test_a_later_run_numbers_on_and_keeps_the_earlier_pages(self):
        with tempfile.TemporaryDirectory() as folder:
            here = pathlib.Path(folder)
            self.run_try(here)
            # Marked, since a second print of the same image would give the same bytes.
            earlier = ("received-1.png", "received-2-srgb.png")
            for name in earlier:
                (here / name).write_bytes(b"a page of the earlier run")
            self.run_try(here)
            for name in earlier:
                self.assertEqual((here / name).read_bytes(), b"a page of the earlier run", name)
            self.assertEqual(sorted(path.name for path in here.glob("gimp-*.log")),
                             ["gimp-1.log", "gimp-2.log"])
            pages = sorted(path.name for path in here.glob("received-*.png"))
            self.assertEqual(pages, sorted("received-%d%s.png" % (number, kind)
                                           for number in range(1, 2 * COPIES + 1)
                                           for kind in ("", "-srgb")))

    def test_the_printer_keeps_the_users_address_from_run_to_run(self):
        self.uris.unlink(missing_ok=True)
        for _ in range(2):
            with tempfile.TemporaryDirectory() as folder:
                self.run_try(pathlib.Path(folder))
        uris = self.uris.read_text().splitlines()
        own_host = FIRST_HOST + os.getuid() % HOST_COUNT
        self.assertEqual(len(uris), 2)
        self.assertEqual(uris[0], uris[1])
        self.assertTrue(uris[0].startswith("lpd://127.0.0.%d/" % own_host), uris[0])

    def test_the_page_as_printed_is_the_lcms2_rendering_of_the_image(self):
        here, _ = self.run_default_try()
        with Image.open(here / "received-1-srgb.png") as page:
            page = numpy.asarray(page.convert("RGB"))
        expected = lcms2_as_printed(self.image, os.path.join(BUILD, DEFAULT_MEDIUM_PROFILE))
        difference = numpy.abs(page.astype(int) - expected.astype(int))
        self.assertLessEqual(difference.mean(), MEAN_LEVELS)

    def test_each_page_tells_the_copies_the_printer_makes_of_it(self):
        with tempfile.TemporaryDirectory() as folder:
            output = self.run_try(pathlib.Path(folder),
                                  prints=[options for options, _ in COPIES_TOLD])
        told = re.findall(r"^try-gimp-plugin: the printer's page: .*\(the job: (.*)\)$", output,
                          re.MULTILINE)
        self.assertEqual(told, [job for _, jobs in COPIES_TOLD for job in jobs], output)

    def test_a_monochrome_photo_as_printed_is_neutral_and_named(self):
        with tempfile.TemporaryDirectory() as folder:
            here = pathlib.Path(folder)
            output = self.run_try(here, prints=[MONOCHROME_PRINT])
            with Image.open(here / "received-1.png") as page:
                received = numpy.asarray(page.convert("RGB")).astype(int)
            with Image.open(here / "received-1-srgb.png") as page:
                printed = numpy.asarray(page.convert("RGB")).astype(int)
        spread = printed.max(axis=2) - printed.min(axis=2)
        self.assertLessEqual(int(spread.max()), MAX_NEUTRAL_SPREAD)
        # The greys the printer received, as its grey inks print them.
        self.assertLessEqual(int(numpy.abs(printed - received).max()), MAX_NEUTRAL_SPREAD)
        self.assertRegex(output, r"received-1-srgb\.png: grey rows \(monochrome\)")

    def test_a_cancelled_print_is_named_cut_and_the_jobs_after_it_are_decoded(self):
        with tempfile.TemporaryDirectory() as folder:
            here = pathlib.Path(folder)
            output = self.run_try(here, prints=["", CANCELLED_PRINT, ""], status=CUT_STATUS)
            for number in (1, 3):
                for name in ("received-%d.png" % number, "received-%d-srgb.png" % number):
                    with self.subTest(page=name):
                        with Image.open(here / name) as page:
                            self.assertEqual(page.size, IMAGE_SIZE)
            cut = re.search(r"received-2\.png: a cut job .*received (\d+) bytes of print data, "
                            r"(\d+) whole rows", output)
            self.assertIsNotNone(cut, output)
            rows = int(cut.group(2))
            self.assertLess(rows, IMAGE_SIZE[1])
            if rows:
                with Image.open(here / "received-2-srgb.png") as page:
                    self.assertEqual(page.size, (IMAGE_SIZE[0], rows))
            self.assertNotRegex(output, r"received-[13]\.png: a cut job")


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
