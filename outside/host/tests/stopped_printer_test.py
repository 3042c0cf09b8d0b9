"""Prints whose printer stops answering, through the real chain (the host stand-in, the print
core, the device library over LPR, the test printer): the printer's process stops itself (SIGSTOP)
once a job's data begins, its small receive buffer leaving the job's bytes in the host's queue.
With the whole job in the sockets' buffers the print fails, told in the host's message line as a
printer that stopped answering, once the printer has taken nothing for the device library's stall
limit (shortened through its settings file), where it used to be reported printed; a printer
resumed (SIGCONT) a moment later takes the job, which then prints whole; a printer killed
(SIGKILL) a moment later fails the print, told as a lost connection. With a job too large for the
buffers the print waits, and a cancel
(the host told to end, as the progress window's Cancel button would) ends it within a second,
whether it comes while the library's first status check of the silent printer is under way or
after the offline status shows, for both host types. The cases run side by side, each with a chain
of its own: most of each is waiting on its stopped printer.

Usage: stopped_printer_test.py BUILD_DIR SOURCE_DIR
"""
import os
import signal
import subprocess
import sys
import time

from print_conditions_test import Lines
from whole_print_test import HOST_TIMEOUT, printer_jobs, run_cases, stop_printer

MODEL = "SL-7440"
CANCELLED = "0x50104"
# The host's message lines of a failed print.
NO_ANSWER = "0x4A0149 MESS_PRINTING_ERROR_NO_ANSWER"
CONNECTION_LOST = "0x4B014A MESS_PRINTING_ERROR_CONNECTION_LOST"
STOPPING_PRINTER = ["--tell-data", "--stop-at-data", "--receive-buffer", "4096"]
STALL_LIMIT = 2.0        # seconds the stopped printer may take nothing of a closing job
DATA_WAIT = 60           # seconds for a job's data to reach the printer
AFTER_STOP = 1.0         # seconds the printer stays stopped before it is resumed or killed
# A cancel while the status check of the silent printer is under way: the sends stop once the
# sockets' buffers are full, and the check then waits seconds for an answer.
CHECK_UNDER_WAY = 3.0    # seconds after the job's data began
OFFLINE_WAIT = 60        # seconds for the offline status to show
CANCEL_TIME = 1.0        # the longest a cancel may take to end the print
LARGE_IMAGE = "outside/host/tests/large_test_image.png"
SIDE_BY_SIDE = 3         # cases at once


def settings_file(chain, stall_limit=STALL_LIMIT):
    """The device library's settings file with the stall limit, by default the short one, made
    once for all cases."""
    path = os.path.join(chain.folder, "Settings.plist")
    with open(path, "w", encoding="utf-8") as file:
        file.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
                   "<key>JobStallLimit</key><real>%s</real></dict></plist>\n" % stall_limit)
    return path


def large_image(chain):
    """The test image at its full size, 3000 x 2000, which the build writes once."""
    return os.path.join(chain.build, LARGE_IMAGE)


class StoppingPrinter:
    """A test printer that stops itself at a job's data, resumed and stopped when done."""

    def __init__(self, chain):
        self.process, self.address, self.out = chain.start_printer(STOPPING_PRINTER)

    def wait_for_data(self):
        """True once the printer told that a job's data began (and it stopped)."""
        deadline = time.monotonic() + DATA_WAIT
        while time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                return False
            if line.strip() == "data":
                # It tells the data just before it stops itself: a SIGCONT sent before the stop
                # would be lost.
                os.waitid(os.P_PID, self.process.pid, os.WSTOPPED | os.WEXITED | os.WNOWAIT)
                return True
        return False

    def resume(self):
        os.kill(self.process.pid, signal.SIGCONT)

    def kill(self):
        self.process.kill()

    def stop(self):
        self.resume()
        stop_printer(self.process)


# What becomes of the stopped printer: it stays stopped, is resumed or is killed a moment later;
# the host's exit status and message line then.
STAYS, RESUMED, KILLED = "stays", "resumed", "killed"
OUTCOMES = {STAYS: (1, NO_ANSWER), RESUMED: (0, "printed"), KILLED: (1, CONNECTION_LOST)}


def print_to_stopped_printer(chain, image, settings, host_type, then):
    """The whole job in the buffers: the print fails once the stall limit passed, prints whole
    with the printer resumed, and fails at once with the printer killed (the stall limit left
    long, so that only the lost connection can end the print)."""
    printer = StoppingPrinter(chain)
    env = chain.env if then == KILLED else dict(chain.env, STRATOLINE_DOVO_SETTINGS=settings)
    problems = []
    try:
        host = subprocess.Popen(
            chain.host_command(printer.address, MODEL, ["--quiet", "--host-type", host_type],
                               image),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        try:
            if not printer.wait_for_data():
                problems.append("no job data reached the printer")
            elif then == RESUMED:
                time.sleep(AFTER_STOP)
                printer.resume()
            elif then == KILLED:
                time.sleep(AFTER_STOP)
                printer.kill()
            out, err = host.communicate(timeout=HOST_TIMEOUT)
        finally:
            if host.poll() is None:
                host.kill()
                host.wait()
    finally:
        printer.stop()
    status, line = OUTCOMES[then]
    if (host.returncode, line in out) != (status, True):
        problems.append("exit %s: %s %s" % (host.returncode, out, err))
    if then == RESUMED:
        problems += decoding_problems(chain, printer.out)
    return problems


def decoding_problems(chain, out):
    """The printer's one job decodes whole."""
    jobs = printer_jobs(out)
    if len(jobs) != 1:
        return ["the printer received %s" % jobs]
    decode = subprocess.run(
        [os.path.join(chain.build, "testing/stream_decoder/stream_decode"), "--qdxa", "--png",
         os.path.join(chain.folder, "resumed.png"), "--commands", os.devnull,
         os.path.join(out, jobs[0])], capture_output=True, text=True)
    return [] if decode.returncode == 0 else ["the job does not decode: " + decode.stderr]


def cancel_while_stopped(chain, image, host_type, after_offline):
    """A job too large for the buffers: the host, told to end while the print waits for the
    stopped printer, ends as cancelled within a second."""
    printer = StoppingPrinter(chain)
    problems = []
    try:
        host = subprocess.Popen(
            chain.host_command(printer.address, MODEL, ["--host-type", host_type],
                               image),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=chain.env)
        lines = Lines(host)
        try:
            if not printer.wait_for_data():
                return ["no job data reached the printer"]
            if after_offline:
                if not lines.wait_for("printer offline", OFFLINE_WAIT):
                    return ["no offline status"]
            else:
                time.sleep(CHECK_UNDER_WAY)
            # Until the host tells the print's end: its exit after that (the sanitizers' checks
            # at exit, on a busy machine) is not the cancel's.
            cancelled = time.monotonic()
            host.send_signal(signal.SIGTERM)
            ended = lines.wait_for(CANCELLED, HOST_TIMEOUT)
            took = time.monotonic() - cancelled
            host.wait(timeout=HOST_TIMEOUT)
        finally:
            if host.poll() is None:
                host.kill()
                host.wait()
        seen = lines.rest()
        if host.returncode != 1 or not ended:
            problems.append("exit %s: %s %s" % (host.returncode, seen[-3:], host.stderr.read()))
        if took > CANCEL_TIME:
            problems.append("the cancel took %.2f s" % took)
    finally:
        printer.stop()
    return problems


def cases(chain):
    image = chain.rgb_images()[1]  # the 8-bit RGB TIFF, whose job the buffers hold
    settings = settings_file(chain)
    large = large_image(chain)
    listed = [
        ("stays stopped, image editor", print_to_stopped_printer, image, settings, "1", STAYS),
        ("stays stopped, photo application",
         print_to_stopped_printer, image, settings, "2", STAYS),
        ("resumed, image editor", print_to_stopped_printer, image, settings, "1", RESUMED),
        ("resumed, photo application", print_to_stopped_printer, image, settings, "2", RESUMED),
        ("killed, image editor", print_to_stopped_printer, image, settings, "1", KILLED),
        ("killed, photo application", print_to_stopped_printer, image, settings, "2", KILLED),
        ("cancel during the status check, image editor", cancel_while_stopped, large, "1", False),
        ("cancel during the status check, photo application",
         cancel_while_stopped, large, "2", False),
        ("cancel after the offline status, image editor", cancel_while_stopped, large, "1", True),
        ("cancel after the offline status, photo application",
         cancel_while_stopped, large, "2", True),
    ]
    return [(name, lambda index=index, case=case, arguments=arguments:
             case(chain.apart("case%d" % index), *arguments))
            for index, (name, case, *arguments) in enumerate(listed)]


if __name__ == "__main__":
    sys.exit(run_cases(sys.argv[1:], __doc__, cases, SIDE_BY_SIDE))
