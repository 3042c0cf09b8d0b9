"""Prints while another process holds the device library's registry lock, through the real chain
(the host stand-in, the print core, the device library over LPR) to the hostile printer
(testing/hostile_printer), one behaviour a row. The test process takes the lock as the library
takes it (an exclusive flock on the lock's file in the shared lock folder) before the print
starts, or once the printer has reached the row's point, ahead of the job's end, and holds it
until the host has ended. For every row the host's message line is the row's, and:

- a job the printer accepted whole is told "printed" within a second of the printer's last read:
  the record's release waits for the lock, the person does not;
- a refusal or a lost connection at the job's end is told within the device library's stall limit
  (shortened through its settings file) of the printer's last read;
- an open that the lock keeps waiting fails once the stall limit has passed since its first
  attempt at the lock, as a job that could not be opened, and standard error names the process
  that holds the lock;
- SIGINT ends the print within a second, in the open and at the job's data;
- once the lock is let go, the next print on the same registry gives back what the row's print
  left owed and, as the registry's last user, removes its shared memory.

The rows run side by side, each with a chain, a registry and printers of its own.

Usage: held_registry_lock_test.py BUILD_DIR SOURCE_DIR
"""
import ctypes
import fcntl
import glob
import os
import select
import signal
import subprocess
import sys
import time
from collections import namedtuple

from hostile_printer_test import (AFTER_POINT, CANCEL_TIME, CANCELLED, CONNECTION, DATA,
                                  FAILURE_ROOM, FAILURE_WAIT, LOST, MODEL, POINT_WAIT, PRINTED,
                                  REFUSED, STALL_LIMIT, STOP_POLL, HostilePrinter, start_print)
from stopped_printer_test import large_image, settings_file
from whole_print_test import HOST_TIMEOUT, run_cases

# In the caches folder: the folder of this user's own.
LOCK_FILE = "Orvane-%d/TARN/IJDovoLib/DistributedLock/SharedInfo.lock" % os.geteuid()
NOT_OPENED = "0x10100 MESS_CHECKPRINTER_ALERT"
AT_ONCE = 1.0          # seconds from the printer's last read to "printed"
BEFORE = "before"      # the lock is held before the print starts
SIDE_BY_SIDE = 3       # rows at once

# What the test does once the lock is held.
NOTHING, CANCEL = "nothing", "cancel"
SMALL, LARGE = "small", "large"

Row = namedtuple("Row", "behaviour image point then told")
ROWS = [
    Row("obliging", SMALL, CONNECTION, NOTHING, PRINTED),
    Row("obliging", LARGE, DATA, NOTHING, PRINTED),
    Row("refuses-data-file", SMALL, CONNECTION, NOTHING, REFUSED),
    Row("resets-after-data", SMALL, DATA, NOTHING, LOST),
    Row("never-reads-data", LARGE, DATA, CANCEL, CANCELLED),
    Row("obliging", SMALL, BEFORE, NOTHING, NOT_OPENED),
    Row("obliging", SMALL, BEFORE, CANCEL, CANCELLED),
]


IN_OPEN = 0x20         # inotify: a file was opened
LIBC = ctypes.CDLL(None, use_errno=True)


def hold_registry_lock(chain):
    """Takes the registry lock of the chain's device library; the descriptor that holds it."""
    path = os.path.join(chain.env["STRATOLINE_CACHES"], LOCK_FILE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lock = os.open(path, os.O_RDONLY | os.O_CREAT, 0o600)
    fcntl.flock(lock, fcntl.LOCK_EX)
    return lock


class LockAttempts:
    """Watches the registry lock's file, once the test holds it, for the first opening by another
    process: the library's first attempt at the lock, when its wait begins. The host's start and
    its loading of the photo before it take their own time on a loaded machine."""

    def __init__(self, chain):
        self.watch = LIBC.inotify_init1(os.O_CLOEXEC)
        path = os.path.join(chain.env["STRATOLINE_CACHES"], LOCK_FILE)
        if self.watch < 0 or LIBC.inotify_add_watch(self.watch, os.fsencode(path), IN_OPEN) < 0:
            raise OSError(ctypes.get_errno(), "cannot watch " + path)

    def first(self, timeout):
        """The moment of the first attempt, within `timeout` seconds, or None."""
        ready, _, _ = select.select([self.watch], [], [], timeout)
        return time.monotonic() if ready else None

    def close(self):
        os.close(self.watch)


def next_print_ends_the_registry(chain, image, settings):
    """Prints with the lock free; the problems with that print and with the registry after it."""
    printer = HostilePrinter(chain, "obliging")
    try:
        host = subprocess.run(chain.host_command(printer.address, MODEL, ["--quiet"], image),
                              capture_output=True, text=True, timeout=HOST_TIMEOUT,
                              env=dict(chain.env, STRATOLINE_DOVO_SETTINGS=settings))
    finally:
        printer.finish(False)
    if host.returncode != 0:
        return ["the next print failed: %s %s" % (host.stdout[-500:], host.stderr[-1500:])]
    left = registry_files(chain)
    return ["the registry outlived its last user: %s" % left] if left else []


def registry_files(chain):
    """The registry blocks and holder ledgers of the chain's device library: in /dev/shm, where
    every user's processes could reach them, or in a folder of the user's own; what other users
    made is theirs."""
    found = glob.glob("/dev/shm/%s.*" % chain.env["STRATOLINE_DOVO_SHM_PREFIX"])
    for folder in (chain.env["STRATOLINE_CACHES"], chain.env["HOME"]):
        for top, _, names in os.walk(folder):
            found += [os.path.join(top, name) for name in names
                      if name.endswith((".body", ".body.holders"))]
    return [path for path in found if os.lstat(path).st_uid == os.geteuid()]


def print_with_the_lock_held(chain, image, settings, row):
    printer = HostilePrinter(chain, row.behaviour)
    problems = []
    lock = None
    attempts = None
    cancelled_at = None
    result = None
    try:
        if row.point == BEFORE:
            lock = hold_registry_lock(chain)
            attempts = LockAttempts(chain)
        started_at = time.monotonic()
        host, told = start_print(chain, printer, image, settings)
        try:
            if attempts is not None:
                started_at = attempts.first(POINT_WAIT)
                reached = started_at is not None
            else:
                reached = printer.lines.wait_for(row.point, POINT_WAIT)
            if not reached:
                problems.append("the print never reached the point %r" % row.point)
            else:
                if lock is None:
                    lock = hold_registry_lock(chain)
                if row.then == CANCEL:
                    time.sleep(AFTER_POINT)
                    cancelled_at = time.monotonic()
                    host.send_signal(signal.SIGINT)
                result = told.wait_for("", HOST_TIMEOUT if row.told == PRINTED else FAILURE_WAIT)
                if result is not None:
                    host.wait(timeout=HOST_TIMEOUT)
        finally:
            if host.poll() is None:
                host.kill()
                host.wait()
    finally:
        if attempts is not None:
            attempts.close()
        if lock is not None:
            os.close(lock)
        jobs = printer.finish(False)
    if result is None:
        return problems + ["nothing told in time"]
    errors = host.stderr.read()
    if host.returncode != (0 if row.told == PRINTED else 1) or not result[1].startswith(row.told):
        return problems + ["told %s, exit %s: %s" % (result[1], host.returncode, errors[-2000:])]
    told_at = result[0]
    accepted = [read for outcome, read in jobs if outcome == "accepted"]
    if bool(accepted) != (row.told == PRINTED):
        problems.append("the printer %s the job" % ("accepted" if accepted else "did not accept"))
    last_read = max([read for _, read in jobs], default=started_at)
    if row.told == PRINTED and told_at - last_read > AT_ONCE:
        problems.append("printed was told %.2f s after the printer's last read"
                        % (told_at - last_read))
    if row.told in (REFUSED, LOST, NOT_OPENED) and told_at - last_read > STALL_LIMIT + FAILURE_ROOM:
        problems.append("the failure was told %.1f s after the printer's last read or the lock's "
                        "first attempt"
                        % (told_at - last_read))
    holder = "is held by process %d" % os.getpid()
    if row.told == NOT_OPENED and holder not in errors:
        problems.append("standard error does not name the lock's holder: %s" % errors[-2000:])
    if cancelled_at is not None and told_at - cancelled_at > CANCEL_TIME:
        problems.append("the cancel took %.2f s" % (told_at - cancelled_at))
    return problems + next_print_ends_the_registry(chain, image, settings)


def describe(row):
    held = "held before the print" if row.point == BEFORE else "held at " + row.point.strip()
    action = ", cancelled" if row.then == CANCEL else ""
    return "%s, %s job, lock %s%s" % (row.behaviour, row.image, held, action)


def cases(chain):
    images = {SMALL: chain.rgb_images()[1], LARGE: large_image(chain)}  # the 8-bit RGB TIFF
    settings = settings_file(chain)
    return [(describe(row), lambda index=index, row=row: print_with_the_lock_held(
        chain.apart("row%d" % index), images[row.image], settings, row))
            for index, row in enumerate(ROWS)]


if __name__ == "__main__":
    sys.exit(run_cases(sys.argv[1:], __doc__, cases, SIDE_BY_SIDE))
