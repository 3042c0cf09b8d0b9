"""Prints while another local user tampers with what users of the machine may share, through the
real chain (the host stand-in, the print core, the device library over LPR) to the hostile
printer (testing/hostile_printer). The other user is "nobody", running the tampering tool
(testing/tampering_user) on a row's cue; this test runs as root, as CI does (only root can become
another user): run by any other user it is skipped, and fails in CI.

Before the print, the other user takes first a name that the device library uses or might use:
its registry block or holders ledger in /dev/shm with a mode or size of its choice, the folder in
which this user's registry is kept, or a folder above it. During the print, while the printer
holds the whole job but has not yet acknowledged it (it stops itself at the job's data and is
resumed a second later), the other user cuts every file it may write in /dev/shm and in the
caches and home folders to nothing, or overwrites each with random bytes. For every row:

- the host lives and tells "printed", the printer having accepted the job once;
- the next print gives back what the row's print left and leaves no registry file behind.

A background print's job sender, while its printer holds the job, meets the same cuts and random
bytes: it lives, empties the spool folder and quits, the printer having accepted the job once.

While the other user makes and removes the name of this user's folder in the caches folder as fast
as it can, each of several first prints of this user (each with a caches folder of its own) tells
"printed", the printer having accepted its job once.

The rows run side by side, each with a chain, a registry and printers of its own.

Usage: another_user_test.py BUILD_DIR SOURCE_DIR
"""
import glob
import grp
import os
import pwd
import subprocess
import sys
import time
from collections import namedtuple

from background_print_test import (SENDER_QUIT_TIMEOUT, SENDER_TIMEOUT, job_sender_environment,
                                   sender_ended, spooled_jobs, wait_until)
from held_registry_lock_test import next_print_ends_the_registry
from hostile_printer_test import (AFTER_POINT, DATA, MODEL, POINT_WAIT, PRINTED, HostilePrinter,
                                  start_print)
from stopped_printer_test import settings_file
from whole_print_test import HOST_TIMEOUT, run_cases

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                             "testing", "support"))
from missing_environment import cannot_run_here  # noqa: E402 (found on the path just made)

OTHER_USER = "nobody"
TOOL_TIMEOUT = 30      # seconds for the tampering tool
# The device library's stall limit for these prints: longer than the tampering may take and the
# pause after it, so that a busy machine's slow tampering is never taken for a printer that
# stopped answering while it held the job.
STALL_LIMIT = TOOL_TIMEOUT + 2 * AFTER_POINT
SIDE_BY_SIDE = 3       # rows at once
LINE_POLL = 0.5        # seconds between two looks whether the host has ended
SHARED_FOLDER = 0o1777  # the caches folder, as /var/tmp
OPEN_FOLDER = 0o755    # the folders above it, as those of the machine
BLOCK_SIZE = 289416    # bytes of the registry block as the library makes it

BEFORE, DURING = "before the print", "while the printer holds the job"

Row = namedtuple("Row", "when action operands")
# Operands name places relative to the chain: {shm} the registry's name prefix in /dev/shm,
# {caches} the caches folder, {home} the home folder, {uid} this user's identifier. The files of
# the row's own registry names in /dev/shm stand for "/dev/shm", whose files of other rows are
# not the row's.
SHM_FILES = "/dev/shm/{shm}.*"
ROWS = [
    Row(DURING, "truncate", [SHM_FILES, "{caches}", "{home}"]),
    Row(DURING, "scramble", [SHM_FILES, "{caches}", "{home}"]),
    Row(BEFORE, "file", ["/dev/shm/{shm}.IJDovoLib.body", "600", str(BLOCK_SIZE)]),
    Row(BEFORE, "file", ["/dev/shm/{shm}.IJDovoLib.body", "644", str(BLOCK_SIZE)]),
    Row(BEFORE, "file", ["/dev/shm/{shm}.IJDovoLib.body", "666", "300000"]),
    Row(BEFORE, "file", ["/dev/shm/{shm}.IJDovoLib.body.holders", "600", "20480"]),
    Row(BEFORE, "file", ["/dev/shm/{shm}.IJDovoLib.body.holders", "666", "99999"]),
    Row(BEFORE, "folder", ["{caches}/Orvane", "755"]),
    Row(BEFORE, "folder", ["{caches}/Orvane-{uid}", "777"]),
    Row(BEFORE, "file", ["{caches}/Orvane-{uid}", "666", "0"]),
    Row(BEFORE, "link", ["{caches}/Orvane-{uid}", "/tmp"]),
]
# The other user makes and removes the name of this user's folder in the caches folder, over and
# over, while this user's first print looks at it and makes it.
RACE_SECONDS = 120  # the longest the other user races, should the test not end it
RACE = Row(BEFORE, "race", ["{caches}/Orvane-{uid}", str(RACE_SECONDS)])
FIRST_PRINTS = 10


def other_user_command(chain, row):
    places = {"shm": chain.env["STRATOLINE_DOVO_SHM_PREFIX"],
              "caches": chain.env["STRATOLINE_CACHES"], "home": chain.env["HOME"],
              "uid": str(os.geteuid())}
    tool = os.path.join(chain.source, "testing/tampering_user/tampering_user.py")
    operands = []
    for operand in row.operands:
        place = operand.format(**places)
        operands += glob.glob(place) if operand == SHM_FILES else [place]
    return ["/usr/bin/python3", tool, row.action] + operands


def other_user():
    """The options of a process that runs as the other user."""
    return dict(user=OTHER_USER, group=grp.getgrgid(pwd.getpwnam(OTHER_USER).pw_gid).gr_gid,
                extra_groups=[], cwd="/")


def as_other_user(command):
    """Runs `command` as the other user; its line."""
    run = subprocess.run(command, capture_output=True, text=True, timeout=TOOL_TIMEOUT,
                         **other_user())
    return (run.stdout + run.stderr).strip()


def share_the_caches(chain, top):
    """Lets the other user reach the chain's caches folder, as it would /var/tmp, through the
    folders of the run's temporary folder `top` above it."""
    os.chmod(chain.env["STRATOLINE_CACHES"], SHARED_FOLDER)
    folder = os.path.dirname(chain.env["STRATOLINE_CACHES"])
    while True:
        os.chmod(folder, os.stat(folder).st_mode | OPEN_FOLDER)
        if folder == top:
            return
        folder = os.path.dirname(folder)


def tamper_while_the_printer_holds_the_job(chain, printer, row, problems):
    """Once the stopping printer holds the job's data, lets the other user act, then resumes the
    printer a second later; what the other user said, or None when the printer never got there
    (which `problems` then tells)."""
    if printer.lines.wait_for(DATA, POINT_WAIT) is None:
        problems.append("the printer never reached the job's data")
        return None
    printer.wait_until_stopped()
    tampered = as_other_user(other_user_command(chain, row))
    time.sleep(AFTER_POINT)
    printer.resume()
    return tampered


def first_line_while_running(host, told):
    """The host's first line and its time, once it arrived; None when the host ended without
    one or told nothing in time."""
    deadline = time.monotonic() + HOST_TIMEOUT
    while time.monotonic() < deadline:
        ended = host.poll() is not None
        result = told.wait_for("", LINE_POLL)
        if result is not None or ended:
            host.wait(timeout=HOST_TIMEOUT)
            return result
    return None


def print_beside_the_other_user(chain, top, image, settings, row):
    share_the_caches(chain, top)
    problems = []
    tampered = None
    if row.when == BEFORE:
        tampered = as_other_user(other_user_command(chain, row))
        if not tampered.startswith("tampered 1"):
            return ["the other user could not take the name first: %s" % tampered]
    behaviour = "stops-at-data" if row.when == DURING else "obliging"
    printer = HostilePrinter(chain, behaviour)
    result = None
    try:
        host, told = start_print(chain, printer, image, settings)
        try:
            if row.when == DURING:
                tampered = tamper_while_the_printer_holds_the_job(chain, printer, row, problems)
            result = first_line_while_running(host, told)
        finally:
            if host.poll() is None:
                host.kill()
                host.wait()
    finally:
        jobs = printer.finish(False)
    if result is None:
        return problems + ["nothing told, exit %s (the other user: %s): %s"
                           % (host.returncode, tampered, host.stderr.read()[-2000:])]
    errors = host.stderr.read()
    if host.returncode != 0 or not result[1].startswith(PRINTED):
        return problems + ["told %r, exit %s (the other user: %s): %s"
                           % (result[1], host.returncode, tampered, errors[-2000:])]
    accepted = [read for outcome, read in jobs if outcome == "accepted"]
    if len(accepted) != 1:
        problems.append("the printer accepted %d jobs" % len(accepted))
    return problems + next_print_ends_the_registry(chain, image, settings)


def send_beside_the_other_user(chain, top, image, settings, row):
    """A background print whose job sender meets the row's tampering while its printer holds the
    job; its problems."""
    share_the_caches(chain, top)
    env, events = job_sender_environment(chain)
    env["STRATOLINE_DOVO_SETTINGS"] = settings
    problems = []
    tampered = None
    printer = HostilePrinter(chain, "stops-at-data")
    try:
        host = subprocess.run(
            chain.host_command(printer.address, MODEL, ["--quiet", "--background"], image),
            capture_output=True, text=True, env=env, timeout=HOST_TIMEOUT)
        if host.returncode != 0:
            problems.append("the job was not spooled: %s %s" % (host.stdout, host.stderr))
        else:
            tampered = tamper_while_the_printer_holds_the_job(chain, printer, row, problems)
            if tampered is not None and not wait_until(lambda: not spooled_jobs(env["STRATOLINE_SPOOL"]), SENDER_TIMEOUT):
                problems.append("the spool folder still holds %s (the other user: %s)"
                                % (spooled_jobs(env["STRATOLINE_SPOOL"]), tampered))
    finally:
        jobs = printer.finish(False)
    if not wait_until(lambda: sender_ended(events), SENDER_QUIT_TIMEOUT):
        problems.append("the job sender did not quit")
    accepted = [read for outcome, read in jobs if outcome == "accepted"]
    if len(accepted) != 1:
        problems.append("the printer accepted %d jobs" % len(accepted))
    return problems


def first_prints_while_the_other_user_races(chain, top, image, settings):
    """First prints of this user, each with a caches folder of its own, while the other user makes
    and removes the name of this user's folder in it as fast as it can; their problems."""
    problems = []
    for attempt in range(FIRST_PRINTS):
        first = chain.apart("first%d" % attempt)
        share_the_caches(first, top)
        racer = subprocess.Popen(other_user_command(first, RACE), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, **other_user())
        printer = HostilePrinter(first, "obliging")
        try:
            host = subprocess.run(first.host_command(printer.address, MODEL, ["--quiet"], image),
                                  capture_output=True, text=True, timeout=HOST_TIMEOUT,
                                  env=dict(first.env, STRATOLINE_DOVO_SETTINGS=settings))
        finally:
            raced = racer.poll() is None
            racer.kill()
            racer.wait()
            jobs = printer.finish(False)
        if not raced:
            problems.append("first print %d: the other user's race had ended" % attempt)
        accepted = [read for outcome, read in jobs if outcome == "accepted"]
        if host.returncode != 0 or not host.stdout.startswith(PRINTED) or len(accepted) != 1:
            problems.append("first print %d: told %r, exit %s, %d jobs accepted: %s"
                            % (attempt, host.stdout.strip(), host.returncode, len(accepted),
                               host.stderr[-1000:]))
    return problems


def describe(row):
    return "%s %s, %s" % (row.action, " ".join(row.operands), row.when)


def cases(chain):
    image = chain.rgb_images()[1]  # the 8-bit RGB TIFF
    settings = settings_file(chain, STALL_LIMIT)
    return [(describe(row), lambda index=index, row=row: print_beside_the_other_user(
        chain.apart("row%d" % index), chain.folder, image, settings, row))
            for index, row in enumerate(ROWS)] + [
        ("job sender: " + describe(row), lambda index=index, row=row: send_beside_the_other_user(
            chain.apart("sender%d" % index), chain.folder, image, settings, row))
        for index, row in enumerate(ROWS) if row.when == DURING] + [
        ("%d first prints while the other user races for the name of this user's folder"
         % FIRST_PRINTS, lambda: first_prints_while_the_other_user_races(
             chain, chain.folder, image, settings))]


if __name__ == "__main__":
    if os.geteuid() != 0:
        sys.exit(cannot_run_here("only root can become another user (%s) beside this one"
                                 % OTHER_USER))
    sys.exit(run_cases(sys.argv[1:], __doc__, cases, SIDE_BY_SIDE))
