"""Whole prints through the real chain: the host stand-in prints an image over LPR to the test
printer on its own loopback address, the stream decoder reads the job the printer received back
into a page, and the page must match an independent rendering of the image (lcms2 through
PIL.ImageCms, perceptual, from the image's profile into the medium's printer profile; a CMYK image
the photo application prints goes through sRGB, into which that host converts it) with a PSNR of at
least 40 dB, at the image's size (the images are printed at 100 %), its first row where the
placement rule puts a centred image on the page the job names. A monochrome photo of a small RGB
image without a profile (which counts as sRGB) prints a neutral page on every model, its channels
at most two levels apart, whose greys are within two levels of the image's luma (BT.601 weights on
its sRGB samples) shaped by the default gradation's gamma. A print the user cancels half-way,
through either host type, ends with the cancel code, and the printer is asked to cancel the job it
lists under the client job number the print was sent with. A test-pattern sheet prints whole, under
the job name with the pattern suffix. On a display (a private Xvfb) the host shows the print plug-
in's progress window over the print, and prints and cancels the same. The rendering is evaluated
exactly (no precalculated lattice); a grey image without a profile is a grey of sRGB's tone curve,
the host's grey working space. The CMYK images carry a four-ink press profile the build writes
(make_cmyk_profile); the 16-bit one is rendered from its samples rounded to 8 bits. The 8-bit
images are printed once more where the work runs at 16 bits. The RGB image, saved as a JPEG file
with its profile as a camera or a photo editor writes it, is printed on one model.

Usage: whole_print_test.py BUILD_DIR SOURCE_DIR
"""
import io
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy
import tifffile
from PIL import Image, ImageCms

MIN_PSNR = 40.0
CLIENT_JOB_NUMBER_MAX = 15
QDXA_HEADER_SIZE = 20
QDXA_PARAMETER_LENGTH_AT = 8
JOB_NAME_ATTRIBUTE = 4
PATTERN_SUFFIX = "_Pattern-Print"
BLANK_LEVEL = 128        # a page whose darkest sample is above this shows nothing
LISTED_JOB = 1           # the handle of the job the test printer lists under the client number
HOST_TIMEOUT = 240
PRINTER_START_TIMEOUT = 10
IMAGE_SIZE = "480x320"
JPEG_QUALITY = 95
MONOCHROME_IMAGE_SIZE = "120x80"
# The monochrome photo's grey: the luma of the sRGB samples (BT.601 weights), shaped by the
# gradation's gamma against the data gamma of 2.2 at which the colour framework takes the grey.
# The shipped models' default gradation, 4 ("Normal"), has the gamma 2.2: the luma unshaped.
LUMA_WEIGHTS = (0.299, 0.587, 0.114)
DEFAULT_GRADATION_GAMMA = 2.2
GREY_DATA_GAMMA = 2.2
# The page's grey comes through two 8-bit roundings (the rows matched into sRGB, then the grey
# table), each worth half a level, and the framework's fixed-point luma, another; a gradation one
# step off (gamma 2.0 or 2.4) moves the greys about a third of the way up by eight levels.
MAX_GREY_ERROR = 2
# A three-plane model's channels take the same roundings.
MAX_NEUTRAL_SPREAD = 2
MODELS = ["SL-7440", "SL-2400", "SL-5170"]
SRGB = "/usr/share/color/icc/colord/sRGB.icc"
CMYK_PROFILE = "outside/host/tests/FourInkPress.icc"
ICC_PROFILE_TAG = 34675
TIFF_UNDEFINED = 7
# Portrait paper sizes in tenths of a millimetre, by the name the job stream gives.
PAPER_SIZES = {"ISO_A2": (4200, 5940), "ISO_A3": (2970, 4200), "ISO_A4": (2100, 2970)}
TENTHS_PER_INCH = 254
RASTER_ALIGNMENT = 8
# The large-format model's glossy photo medium prints 12-bit planes at 600 dpi, which an 8-bit
# image reaches widened to 16-bit samples; at 50 % a 300-dpi image keeps its size in dots.
SIXTEEN_BIT_WORK = ["--medium", "103", "--dpi", "600", "--output-bits", "12", "--scale", "50"]


def srgb_of_grey(grey, white=255.0):
    """A grey of sRGB's tone curve (samples up to `white`) as 8-bit sRGB samples: the same value
    in each channel."""
    samples = numpy.rint(grey.astype(float) / white * 255.0).astype(numpy.uint8)
    return Image.fromarray(numpy.repeat(samples[..., None], 3, axis=2))


def cmyk_samples(path):
    """The 8-bit CMYK samples of a CMYK TIFF of 8 or 16 bits, read independently of the host."""
    samples = tifffile.imread(path)
    if samples.dtype == numpy.uint16:
        return numpy.rint(samples / 257.0).astype(numpy.uint8)
    return samples


def perceptual(source, target, source_mode, samples):
    """`samples` (8-bit, `source_mode`) converted into RGB from profile `source` to `target`,
    perceptual, evaluated exactly."""
    transform = ImageCms.buildTransform(source, target, source_mode, "RGB",
                                        renderingIntent=ImageCms.Intent.PERCEPTUAL,
                                        flags=ImageCms.FLAGS["NOTPRECALC"])
    return ImageCms.applyTransform(Image.fromarray(samples, source_mode), transform)


def client_job_number():
    """The client job number the print core sends its jobs under: the machine's name, cut."""
    return socket.gethostname()[:CLIENT_JOB_NUMBER_MAX]


def cancelled_jobs(out):
    """The handles of the jobs the test printer was asked to cancel."""
    with open(os.path.join(out, "cancelled-jobs")) as file:
        return [int(line) for line in file]


def job_name(job):
    """The job name the job-start packet of a captured QDXA job announces, read from its bytes."""
    with open(job, "rb") as file:
        stream = file.read()
    (length,) = struct.unpack_from(">H", stream, QDXA_PARAMETER_LENGTH_AT)
    parameters = stream[QDXA_HEADER_SIZE:QDXA_HEADER_SIZE + length]
    (count,) = struct.unpack_from(">H", parameters)
    at = 2
    for _ in range(count):
        identifier, size = struct.unpack_from(">HH", parameters, at)
        value = parameters[at + 4:at + 4 + size]
        at += 4 + size
        if identifier == JOB_NAME_ATTRIBUTE:
            return value[3:3 + value[2]].decode("latin-1")  # text code, length, text
    return None


def pattern_sheet(chain, image):
    """A test-pattern sheet of the model's pattern settings prints whole: its job decodes into a
    page with content, and its job name carries the pattern suffix before the extension."""
    label = "pattern sheet"
    try:
        page, _, _ = chain.print_image(image, MODELS[0], ["--pattern"])
    except (AssertionError, subprocess.TimeoutExpired) as problem:
        return ["%s: %s" % (label, problem)]
    problems = []
    if page.min() >= BLANK_LEVEL:
        problems.append("%s: the page is blank" % label)
    stem, extension = os.path.splitext(os.path.basename(image))
    name = job_name(chain.last_job)
    print("%s: %d x %d, job name %s" % (label, page.shape[1], page.shape[0], name))
    if name != stem + PATTERN_SUFFIX + extension:
        problems.append("%s: job name %s" % (label, name))
    return problems


def printer_jobs(out):
    """The data files of the jobs a stopped test printer wrote into `out`, in order."""
    return sorted(name for name in os.listdir(out) if name.endswith(".data"))


def stop_printer(printer):
    """Stops the test printer, which then writes what it received."""
    printer.terminate()
    printer.wait(timeout=PRINTER_START_TIMEOUT)


def first_raster_origin(commands):
    """The cursor position, in printer dots, at the start of the first raster of a decoded
    command list (a signed value moves relative to the current position)."""
    position = {"x": 0, "y": 0}
    for line in commands:
        if re.fullmatch(r"ESC\*r\d*A", line):
            return position["x"], position["y"]
        if line.startswith("ESC*p"):
            for sign, value, axis in re.findall(r"([+-]?)(\d+)([xXyY])", line[5:]):
                axis = axis.lower()
                position[axis] = position[axis] + int(sign + value) if sign else int(value)
    raise AssertionError("the stream holds no raster")


def centred_origin(commands, width, height):
    """Where a centred image of `width` x `height` working dots starts on the page the stream
    names: in the middle of the page less twice its larger margin of each axis, moved right onto a
    multiple of 8 dots, in printer dots."""
    settings = dict(re.findall(r"@PJL SET (\w+)=(\S+)", "\n".join(commands)))
    working = int([re.fullmatch(r"ESC\*t(\d+)R", line) for line in commands
                   if re.fullmatch(r"ESC\*t(\d+)R", line)][0].group(1))
    paper = PAPER_SIZES.get(settings["PAPER"])
    assert paper and settings["PAPERORIENT"] == "SHORTEDGE", "page " + settings["PAPER"]
    margin = {side: int(settings[side + "MARGIN"]) for side in ["LEFT", "RIGHT", "TOP", "BOTTOM"]}

    def start(length, near, far, printed):
        dots = length * working // TENTHS_PER_INCH
        area = int(dots - max(near, far) * 2 * working / TENTHS_PER_INCH)
        offset = abs(far - near) * working / TENTHS_PER_INCH
        return int(offset + ((area - printed) // 2 if area >= printed else 0))

    left = start(paper[0], margin["LEFT"], margin["RIGHT"], width)
    left += -left % RASTER_ALIGNMENT
    top = start(paper[1], margin["TOP"], margin["BOTTOM"], height)
    return (int(int(settings["HRESOLUTION"]) * left / working),
            int(int(settings["VRESOLUTION"]) * top / working))


def psnr(a, b):
    mse = numpy.mean((a.astype(float) - b.astype(float)) ** 2)
    return float("inf") if mse == 0 else 10 * numpy.log10(255.0 ** 2 / mse)


class Chain:
    def __init__(self, build, source, folder):
        self.build = build
        self.source = source
        self.folder = folder
        self.env = dict(os.environ)
        for name, sub in [("STRATOLINE_CACHES", "caches"), ("HOME", "home"),
                          ("XDG_CONFIG_HOME", "preferences"), ("STRATOLINE_SPOOL", "spool"),
                          ("STRATOLINE_DESKTOP", "desktop"), ("TMPDIR", "tmp")]:
            path = os.path.join(folder, sub)
            os.makedirs(path, exist_ok=True)
            self.env[name] = path
        self.env["STRATOLINE_DOVO_SHM_PREFIX"] = "WholePrint.%d" % os.getpid()

    def rgb_images(self):
        """The paths of the 16-bit RGB PNG and the 8-bit RGB TIFF of its samples, both with
        sRGB's profile embedded: the first two inputs of images(), which the tests that print one
        RGB image make alone."""
        png16 = os.path.join(self.folder, "rgb16.png")
        subprocess.run(["/usr/bin/python3", os.path.join(self.source, "scripts/make_test_image.py"),
                        "--size", IMAGE_SIZE, png16], check=True)
        with open(SRGB, "rb") as file:
            srgb = file.read()
        tiff8 = os.path.join(self.folder, "rgb8.tif")
        Image.open(png16).convert("RGB").save(tiff8, icc_profile=srgb, dpi=(300, 300))
        return png16, tiff8

    def images(self):
        """(name, path, profile bytes) of every input: 16-bit RGB PNG, 8-bit RGB TIFF, 8- and
        16-bit grey PNG, 8- and 16-bit CMYK TIFF, all with an embedded profile but the grey ones.
        The CMYK images are the RGB one separated through the CMYK test profile."""
        png16, tiff8 = self.rgb_images()
        with open(SRGB, "rb") as file:
            srgb = file.read()
        rgb8 = Image.open(png16).convert("RGB")
        grey = os.path.join(self.folder, "grey8.png")
        rgb8.convert("L").save(grey, dpi=(300, 300))
        # A 16-bit grey ramp across the 8-bit grey, so that the low byte of a sample matters.
        grey8 = numpy.array(Image.open(grey)).astype(numpy.uint32)
        ramp = numpy.linspace(0, 255, grey8.shape[1]).astype(numpy.uint32)[None, :]
        grey16 = os.path.join(self.folder, "grey16.png")
        Image.fromarray(numpy.minimum(grey8 * 256 + ramp, 65535).astype(numpy.uint16)).save(
            grey16, dpi=(300, 300))
        with open(os.path.join(self.build, CMYK_PROFILE), "rb") as file:
            cmyk = file.read()
        cmyk8 = numpy.array(ImageCms.applyTransform(rgb8, ImageCms.buildTransform(
            ImageCms.getOpenProfile(SRGB), ImageCms.ImageCmsProfile(io.BytesIO(cmyk)), "RGB",
            "CMYK", renderingIntent=ImageCms.Intent.PERCEPTUAL)))
        cmyk8_tiff = os.path.join(self.folder, "cmyk8.tif")
        Image.fromarray(cmyk8, "CMYK").save(cmyk8_tiff, icc_profile=cmyk, dpi=(300, 300))
        # The same ramp in the low bytes of the 16-bit CMYK samples.
        cmyk16 = numpy.minimum(cmyk8.astype(numpy.uint32) * 256 + ramp[..., None], 65535)
        cmyk16_tiff = os.path.join(self.folder, "cmyk16.tif")
        tifffile.imwrite(cmyk16_tiff, cmyk16.astype(numpy.uint16), photometric="separated",
                         resolution=(300, 300), resolutionunit="INCH",
                         extratags=[(ICC_PROFILE_TAG, TIFF_UNDEFINED, len(cmyk), cmyk, True)])
        return [("16-bit RGB PNG", png16, srgb), ("8-bit RGB TIFF", tiff8, srgb),
                ("8-bit grey PNG", grey, None), ("16-bit grey PNG", grey16, None),
                ("8-bit CMYK TIFF", cmyk8_tiff, cmyk), ("16-bit CMYK TIFF", cmyk16_tiff, cmyk)]

    def jpeg_image(self):
        """(name, path, profile bytes) of the 8-bit RGB image as a JPEG file with its profile;
        images() makes its source first."""
        with open(SRGB, "rb") as file:
            srgb = file.read()
        jpeg = os.path.join(self.folder, "rgb8.jpg")
        Image.open(os.path.join(self.folder, "rgb16.png")).convert("RGB").save(
            jpeg, quality=JPEG_QUALITY, icc_profile=srgb, dpi=(300, 300))
        return ("8-bit RGB JPEG", jpeg, srgb)

    def apart(self, name):
        """A chain of its own in the sub-folder `name`, for a case that runs beside others: its
        own preferences, caches, spool and device registry."""
        chain = Chain(self.build, self.source, os.path.join(self.folder, name))
        chain.env["STRATOLINE_DOVO_SHM_PREFIX"] += "." + name
        return chain

    def start_printer(self, options=()):
        """A fresh test printer: the process, its address and the folder it writes its jobs to
        when it stops."""
        out = tempfile.mkdtemp(dir=self.folder)
        printer = subprocess.Popen(
            [os.path.join(self.build, "testing/printer/strato_test_printer"), "--out", out] +
            list(options), stdout=subprocess.PIPE, text=True, env=self.env)
        address = printer.stdout.readline().strip()
        if not address.startswith("127."):
            stop_printer(printer)
            raise AssertionError("the test printer did not start")
        return printer, address, out

    def host_command(self, address, model, extra, image):
        """The host's command line; its last line names the result's plug-in code and message key
        (--verbose), by which the tests tell the results apart."""
        return [os.path.join(self.build, "outside/host/stratoline-host"), "--verbose", "--printer",
                address, "--model", model] + extra + [image]

    def run_host(self, image, model, extra, printer_options=()):
        """Runs the host against a fresh test printer; its run and the printer's folder."""
        printer, address, out = self.start_printer(printer_options)
        try:
            host = subprocess.run(
                self.host_command(address, model, ["--quiet", "--describe"] + extra, image),
                capture_output=True, text=True, env=self.env, timeout=HOST_TIMEOUT)
        finally:
            stop_printer(printer)
        return host, out

    def print_image(self, image, model, extra):
        """Prints `image`; the decoded page, the medium's printer profile and the command
        list."""
        host, out = self.run_host(image, model, extra)
        assert host.returncode == 0, host.stdout + host.stderr
        self.last_output = host.stdout
        self.last_job = os.path.join(out, "job-1.data")
        profile = [line.split(" ", 2)[2] for line in host.stdout.splitlines()
                   if line.startswith("printer profile ")][0]
        page, commands = self.decode(os.path.join(out, "job-1.data"))
        return page, profile, commands

    def decode(self, job):
        """The page and the command list of a job the test printer received."""
        page = job + ".png"
        listing = job + ".commands"
        decode = subprocess.run(
            [os.path.join(self.build, "testing/stream_decoder/stream_decode"), "--qdxa", "--png",
             page, "--commands", listing, job], capture_output=True, text=True)
        assert decode.returncode == 0, decode.stderr
        with open(listing) as file:
            commands = file.read().splitlines()
        return numpy.array(Image.open(page).convert("RGB")), commands

    def rendering(self, image, profile, printer_profile, photo_application=False):
        """The image rendered into the printer profile. The image editor hands a CMYK image
        over with its profile, which the core matches into the printer's; the photo application
        converts it into sRGB first, which the core then matches."""
        srgb = ImageCms.getOpenProfile(SRGB)
        profile = ImageCms.ImageCmsProfile(io.BytesIO(profile)) if profile else srgb
        target = ImageCms.getOpenProfile(
            os.path.join(self.build, "outside/Orvane/TARN/Profiles", printer_profile))
        if profile.profile.xcolor_space.strip() == "CMYK":
            samples = cmyk_samples(image)
            if not photo_application:
                return numpy.array(perceptual(profile, target, "CMYK", samples))
            source, profile = perceptual(profile, srgb, "CMYK", samples), srgb
        else:
            source = Image.open(image)
        if source.mode == "L":
            source = srgb_of_grey(numpy.array(source))
        elif source.mode.startswith("I"):
            source = srgb_of_grey(numpy.array(source), 65535.0)
        return numpy.array(perceptual(profile, target, "RGB", numpy.array(source)))


def monochrome_grey(rgb8):
    """The monochrome photo of 8-bit sRGB samples at the default gradation, as 8-bit RGB."""
    luma = numpy.tensordot(rgb8.astype(float) / 255.0, LUMA_WEIGHTS, axes=([2], [0]))
    grey = numpy.rint(255.0 * luma ** (DEFAULT_GRADATION_GAMMA / GREY_DATA_GAMMA))
    return numpy.repeat(grey[..., None], 3, axis=2)


def monochrome_prints(chain):
    """A monochrome photo of a small 8-bit RGB PNG without a profile, on every model: a neutral
    page of the image's greys at the default gradation."""
    png16 = os.path.join(chain.folder, "monochrome16.png")
    subprocess.run(["/usr/bin/python3", os.path.join(chain.source, "scripts/make_test_image.py"),
                    "--size", MONOCHROME_IMAGE_SIZE, png16], check=True)
    untagged = os.path.join(chain.folder, "untagged8.png")
    rgb8 = numpy.array(Image.open(png16).convert("RGB"))
    Image.fromarray(rgb8).save(untagged, dpi=(300, 300))
    expected = monochrome_grey(rgb8)
    failures = []
    for model in MODELS:
        label = "%s, monochrome photo of an untagged 8-bit RGB PNG" % model
        try:
            page, _, _ = chain.print_image(untagged, model, ["--centre", "--monochrome"])
        except (AssertionError, subprocess.TimeoutExpired) as problem:
            failures.append("%s: %s" % (label, problem))
            continue
        if page.shape != expected.shape:
            failures.append("%s: page %s, image %s" % (label, page.shape, expected.shape))
            continue
        samples = page.astype(int)
        spread = int((samples.max(axis=2) - samples.min(axis=2)).max())
        error = int(numpy.abs(samples - expected).max())
        print("%s: channels %d apart, greys %d off" % (label, spread, error))
        if spread > MAX_NEUTRAL_SPREAD:
            failures.append("%s: not neutral, channels %d apart" % (label, spread))
        if error > MAX_GREY_ERROR:
            failures.append("%s: greys %d levels off the gradation's" % (label, error))
    return failures


def run_cases(args, usage, cases_of, side_by_side=1, settled=None):
    """Runs the (name, case) pairs that `cases_of(chain)` gives for a fresh chain in a temporary
    folder, up to `side_by_side` at once; each case returns its problems. `settled`, where given,
    waits for what the cases leave running on their own in that folder (a job sender quitting once
    idle) before the folder is removed, and returns its problems. The exit status: 0, 1 for any
    problem, 2 for a bad command line."""
    if len(args) != 2:
        print(usage, file=sys.stderr)
        return 2

    def outcome(case):
        try:
            return case()
        except (AssertionError, OSError, subprocess.TimeoutExpired) as problem:
            return [str(problem)]

    failures = []
    with tempfile.TemporaryDirectory() as folder:
        named_cases = cases_of(Chain(args[0], args[1], folder))
        with ThreadPoolExecutor(max_workers=side_by_side) as pool:
            outcomes = pool.map(outcome, [case for _, case in named_cases])
            for (name, _), problems in zip(named_cases, outcomes):
                print("%s: %s" % (name, "; ".join(problems) if problems else "ok"), flush=True)
                failures += ["%s: %s" % (name, problem) for problem in problems]
        if settled:
            failures += settled(folder)
    for failure in failures:
        print("FAILED " + failure, file=sys.stderr)
    return 1 if failures else 0


def start_xvfb():
    """A private X server on a display it picks; (process, ":N"), or None without Xvfb."""
    if shutil.which("Xvfb") is None:
        return None
    read, write = os.pipe()
    # -noreset: a server that resets when its last client leaves loses a client that connects
    # meanwhile, and each print's host is its only client.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as answer:
        number = answer.readline().strip()
    if not number:
        server.terminate()
        server.wait()
        return None
    return server, ":" + number


def windowed_prints(chain, image):
    """With a display, the host shows the plug-in's progress window over the print, for both
    host types; the print comes out as without it, and cancel still works."""
    xvfb = start_xvfb()
    if xvfb is None:
        return ["windowed prints: Xvfb did not start"]
    server, display = xvfb
    failures = []
    headless = dict(chain.env)
    chain.env["DISPLAY"] = display
    chain.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/session-bus"
    # Whole allocation stacks, so that the leak check knows Qt's accessibility bridge by name (see
    # cmake/lsan_suppressions.txt).
    chain.env["ASAN_OPTIONS"] = ":".join(
        filter(None, [headless.get("ASAN_OPTIONS"), "fast_unwind_on_malloc=0"]))
    try:
        name, path, profile = image
        for host_type in ["1", "2"]:
            label = "%s with the progress window, host type %s" % (name, host_type)
            try:
                page, printer_profile, _ = chain.print_image(path, MODELS[0],
                                                             ["--host-type", host_type])
            except (AssertionError, subprocess.TimeoutExpired) as problem:
                failures.append("%s: %s" % (label, problem))
                continue
            if "progress window shown" not in chain.last_output:
                failures.append("%s: no window: %s" % (label, chain.last_output))
            quality = psnr(page, chain.rendering(path, profile, printer_profile))
            print("%s: %.1f dB" % (label, quality))
            if quality < MIN_PSNR:
                failures.append("%s: %.1f dB" % (label, quality))
            host, _ = chain.run_host(path, MODELS[0],
                                     ["--host-type", host_type, "--cancel-at", "50"])
            if host.returncode != 1 or "0x50104" not in host.stdout:
                failures.append("%s, cancel: %s%s" % (label, host.stdout, host.stderr))
    finally:
        chain.env = headless
        server.terminate()
        server.wait()
    return failures


def main(args):
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        chain = Chain(args[0], args[1], folder)
        images = chain.images()
        cases = [(model, image, False, []) for model in MODELS for image in images]
        cases += [(MODELS[0], image, True, []) for image in [images[0]] + images[-2:]]
        cases += [(MODELS[0], image, False, SIXTEEN_BIT_WORK)
                  for image in images if image[0].startswith("8-bit")]
        cases += [(MODELS[0], chain.jpeg_image(), False, [])]
        for model, (name, path, profile), photo_application, options in cases:
            label = "%s, %s, %s%s" % (model, name,
                                      "photo application" if photo_application else "image editor",
                                      ", 16-bit work" if options else "")
            extra = ["--centre"] + (["--host-type", "2"] if photo_application else []) + options
            try:
                page, printer_profile, commands = chain.print_image(path, model, extra)
                expected = chain.rendering(path, profile, printer_profile, photo_application)
                if page.shape != expected.shape:
                    failures.append("%s: page %s, image %s" % (label, page.shape, expected.shape))
                    continue
                origin = first_raster_origin(commands)
                placed = centred_origin(commands, page.shape[1], page.shape[0])
                if origin != placed:
                    failures.append("%s: placed at %s, not at %s" % (label, origin, placed))
                quality = psnr(page, expected)
                print("%s: %.1f dB" % (label, quality))
                if quality < MIN_PSNR:
                    failures.append("%s: %.1f dB" % (label, quality))
            except (AssertionError, subprocess.TimeoutExpired) as problem:
                failures.append("%s: %s" % (label, problem))
        failures += monochrome_prints(chain)
        failures += windowed_prints(chain, images[0])
        failures += pattern_sheet(chain, images[0][1])
        for host_type in ["1", "2"]:
            host, out = chain.run_host(images[0][1], MODELS[0],
                                       ["--host-type", host_type, "--cancel-at", "50"],
                                       ["--client-job", client_job_number()])
            print("cancel at 50 %%, host type %s: %s" % (host_type, host.stdout.strip()))
            if host.returncode != 1 or "0x50104" not in host.stdout:
                failures.append("cancel, host type %s: %s%s" % (host_type, host.stdout,
                                                                 host.stderr))
            if cancelled_jobs(out) != [LISTED_JOB]:
                failures.append("cancel, host type %s: the printer was asked to cancel %s"
                                % (host_type, cancelled_jobs(out)))
    for failure in failures:
        print("FAILED " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
