"""A background print through the job sender, over the real chain: the host stand-in spools the
job, the spooling framework starts the built job sender, and the sender sends the job over LPR to
the test printer. Every job the printer receives decodes into the page of a direct print of the
same image and copies and asks the printer for those copies (the model makes them itself), the
printer receives as many jobs as from the direct print, the sender empties the spool folder and
quits once it has been idle. On this machine without the printer status monitor the host writes
nothing on standard error.

A background print whose job sender cannot be started (its program missing or no program, one
that ends at once) is not told printed: the host says why on standard error, in its own name,
and in its last line, and the job stays whole in the spool folder. The next background print
starts the job sender, which sends both jobs, each once.

Usage: background_print_test.py BUILD_DIR SOURCE_DIR
"""
import fcntl
import glob
import os
import plistlib
import subprocess
import sys
import time

import numpy

from whole_print_test import HOST_TIMEOUT, printer_jobs, run_cases, stop_printer

MODEL = "SL-7440"
# The copies of every print; the model makes them itself from the one job it receives, which asks
# it for them.
ASKED_COPIES = "2"
COPIES = ["--copies", ASKED_COPIES]
SENDER_TIMEOUT = 60      # seconds for the sender to send the job and empty the spool folder
SENDER_QUIT_TIMEOUT = 60  # seconds for the idle sender to quit
# Seconds the sender stays idle before it quits: shorter than its own 10 s, which its unit tests
# hold it to.
SENDER_IDLE_QUIT = 2
POLL = 0.2
JOB_SENDER = "outside/Orvane/TARN/Utilities/JobSenderAgent/JobSenderAgent"
JOB_COMPLETE = 1  # the file state of a job whose data is whole, in its "JobInfo"
KEPT = "is kept in the spool folder"
# The host's lines on standard error begin with its own name, whichever part of it speaks.
HOST_LINE = "stratoline-host: "


def missing_program(folder):
    return {"STRATOLINE_JOBSENDER": os.path.join(folder, "no-such-sender")}


def no_program(folder):
    path = os.path.join(folder, "not-a-program")
    with open(path, "w") as file:
        file.write("#!/bin/sh\n")
    return {"STRATOLINE_JOBSENDER": path}


def program_ending_at_once(folder):
    return {"STRATOLINE_JOBSENDER": "/bin/true"}


# Ways a job sender cannot be started: the change to the environment, and the message key of the
# host's last line.
UNSTARTABLE = [
    ("a missing job sender program", missing_program, "MESS_SPOOLED_SENDER_CANNOT_RUN"),
    ("a job sender that is no program", no_program, "MESS_SPOOLED_SENDER_CANNOT_RUN"),
    ("a job sender that ends at once", program_ending_at_once, "MESS_SPOOLED_SENDER_NO_ANSWER"),
]


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(POLL)
    return True


def spooled_jobs(spool):
    """The job folders of the spool folder (its job list file aside)."""
    return [name for name in os.listdir(spool) if os.path.isdir(os.path.join(spool, name))]


def held(lock_file):
    """Whether a process holds the lock (flock) of the file `lock_file`."""
    with open(lock_file) as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return True
    return False


def sender_ended(events):
    """Whether no job sender listens in `events`: each listener holds its socket's lock."""
    return not any(held(path) for path in glob.glob(os.path.join(events, "*.lock")))


def job_sender_environment(chain):
    """The chain's environment for a background print, in which the spooling framework starts the
    built job sender, and the folder in which the sender listens for its events."""
    events = os.path.join(chain.folder, "events")
    os.makedirs(events)
    return dict(chain.env, STRATOLINE_JOBSENDER=os.path.join(chain.build, JOB_SENDER),
                STRATOLINE_EVENTS=events, XDG_DATA_HOME=os.path.join(chain.folder, "data"),
                GIO_USE_VFS="local", STRATOLINE_JOBSENDER_IDLE_QUIT=str(SENDER_IDLE_QUIT)), events


def print_in_background(chain, env, address, image):
    return subprocess.run(
        chain.host_command(address, MODEL, ["--quiet", "--background"] + COPIES, image),
        capture_output=True, text=True, env=env, timeout=HOST_TIMEOUT)


def copies_asked(chain, job):
    """The copies that the job asks of the printer, as the stream decoder's summary tells them."""
    summary = job + ".summary"
    subprocess.run([os.path.join(chain.build, "testing/stream_decoder/stream_decode"), "--qdxa",
                    "--summary", summary, job], capture_output=True, check=True)
    with open(summary) as file:
        return [line.split()[1] for line in file if line.startswith("copies ")][0]


def pages_problems(chain, out, direct, expected_jobs):
    """What is wrong with the jobs the printer wrote into `out`: their number, a page that is not
    the direct print's, or a job that does not ask the printer for the copies of the print."""
    problems = []
    jobs = printer_jobs(out)
    if len(jobs) != expected_jobs:
        problems.append("the printer received %d jobs, not %d" % (len(jobs), expected_jobs))
    for job in jobs:
        page, _ = chain.decode(os.path.join(out, job))
        if page.shape != direct.shape or not numpy.array_equal(page, direct):
            problems.append("%s is not the page of the direct print" % job)
        copies = copies_asked(chain, os.path.join(out, job))
        if copies != ASKED_COPIES:
            problems.append("%s asks the printer for %s copies, not %s"
                            % (job, copies, ASKED_COPIES))
    return problems


def sent_print_problems(chain, env, address, image):
    """What is wrong with a background print that the job sender is to send: the host must end
    well without a word on standard error (no status monitor is installed here: the print goes on
    without a word of it) and the job sender must empty the spool folder."""
    spool = env["STRATOLINE_SPOOL"]
    host = print_in_background(chain, env, address, image)
    if host.returncode != 0:
        return ["exit %s: %s %s" % (host.returncode, host.stdout, host.stderr)]
    if host.stderr:
        return ["standard error: %s" % host.stderr]
    if not wait_until(lambda: not spooled_jobs(spool), SENDER_TIMEOUT):
        return ["the spool folder still holds %s" % spooled_jobs(spool)]
    return []


def sender_quit_problems(events):
    if not wait_until(lambda: sender_ended(events), SENDER_QUIT_TIMEOUT):
        return ["the job sender did not quit"]
    return []


def background_print(chain, image, direct, direct_jobs):
    env, events = job_sender_environment(chain)
    printer, address, out = chain.start_printer()
    try:
        problems = sent_print_problems(chain, env, address, image)
    finally:
        stop_printer(printer)
    print("direct print: %d job(s); through the job sender: %d job(s)"
          % (direct_jobs, len(printer_jobs(out))))
    return (problems + sender_quit_problems(events) +
            pages_problems(chain, out, direct, direct_jobs))


def kept_job_problems(host, key, spool, told=KEPT):
    """What is wrong with a background print that the job sender did not take, or took into a
    stopped queue: it must fail with `key` in its last line, say `told` on standard error, and
    leave the job whole in the spool folder."""
    problems = []
    last = host.stdout.strip().splitlines()[-1:] or [""]
    if host.returncode != 1 or key not in last[0]:
        problems.append("exit %s, last line %r" % (host.returncode, last[0]))
    if not any(line.startswith(HOST_LINE) and told in line
               for line in host.stderr.splitlines(keepends=True)):
        problems.append("standard error: %r" % host.stderr)
    jobs = spooled_jobs(spool)
    if len(jobs) != 1:
        return problems + ["the spool folder holds %s" % jobs]
    with open(os.path.join(spool, jobs[0], "JobInfo"), "rb") as file:
        state = plistlib.load(file).get("JobFileState")
    if state != JOB_COMPLETE:
        problems.append("the kept job's state is %s" % state)
    return problems


def kept_then_sent(chain, image, direct, direct_jobs, change, key):
    env, events = job_sender_environment(chain)
    unstartable = dict(env, **change(chain.folder))
    printer, address, out = chain.start_printer()
    try:
        host = print_in_background(chain, unstartable, address, image)
        problems = kept_job_problems(host, key, env["STRATOLINE_SPOOL"])
        problems += ["the next print: " + problem
                     for problem in sent_print_problems(chain, env, address, image)]
    finally:
        stop_printer(printer)
    return (problems + sender_quit_problems(events) +
            pages_problems(chain, out, direct, 2 * direct_jobs))


def direct_page(chain, image):
    """The page and the number of jobs of a direct print of `image`, for the background prints
    to be compared with; its job asks the printer for the print's copies, as theirs must."""
    page, _, _ = chain.print_image(image, MODEL, COPIES)
    assert copies_asked(chain, chain.last_job) == ASKED_COPIES
    return page, len(printer_jobs(os.path.dirname(chain.last_job)))


def cases(chain):
    image = chain.rgb_images()[1]  # the 8-bit RGB TIFF
    direct = direct_page(chain, image)
    return [("background print through the job sender",
             lambda: background_print(chain.apart("sent"), image, *direct))] + [
        ("background print with %s, kept, then sent by the next" % name,
         lambda name=name, change=change, key=key: kept_then_sent(
             chain.apart(name.replace(" ", "-")), image, *direct, change, key))
        for name, change, key in UNSTARTABLE]


if __name__ == "__main__":
    sys.exit(run_cases(sys.argv[1:], __doc__, cases))
