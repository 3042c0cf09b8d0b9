"""What a person reads on the terminal of a background print that does not go out, over the real
chain (the host stand-in, the print core, the spooling framework, the built job sender): each
sentence once, in words, without the plug-in's codes or message keys, every line in the name of
the program the person started (never that of a part inside it, such as the spooling framework).
The spooling framework says on standard error why the job was not spooled or is kept, and the
host adds no line that says it again; it ends with status 1. With --verbose the host's last line names the result's plug-in code
and message key, by which the other tests tell the results apart.

- a spool folder on a read-only file system: the folder and "it is on a read-only file system";
- a spool folder that others can write: the folder and "other users can write in it";
- a queue that is stopped: the job waits there, with the job sender's reason;
- a job deleted from the queue while the print writes it: the print stops, and says once that
  the job was deleted and that nothing of it was sent to the printer (which never answers).

The test runs itself in a mount namespace of its own, in which the read-only spool folder is
mounted; where none can be made it is skipped, and fails in CI.

Usage: terminal_words_test.py BUILD_DIR SOURCE_DIR
"""
import os
import re
import subprocess
import sys

from background_print_test import (HOST_LINE, MODEL, job_sender_environment, spooled_jobs,
                                   wait_until)
from full_disk_test import in_own_mount_namespace, unmount
from job_sender_handoff_test import JOBSENDER_CTL, STOP_REASON, job_senders_quit
from whole_print_test import HOST_TIMEOUT, run_cases

OWN_NAMESPACE = "TERMINAL_WORDS_TEST_OWN_MOUNTS"  # set in the test's run in its own namespace
CODE_OR_KEY = re.compile(r"0x[0-9A-F]{5,}|MESS_")
FAILED = 1


def read_only_spool_folder(chain):
    env = chain.env
    spool = env["STRATOLINE_SPOOL"]
    os.makedirs(spool, exist_ok=True)
    for mount in (["mount", "--bind", spool, spool], ["mount", "-o", "remount,ro,bind", spool]):
        subprocess.run(mount, check=True, capture_output=True)
    told = ("the spool folder %s cannot be written: it is on a read-only file system." % spool)
    return env, told, "0x520151 MESS_SPOOL_FOLDER_REFUSED: "


def spool_folder_others_can_write(chain):
    env = chain.env
    spool = env["STRATOLINE_SPOOL"]
    os.makedirs(spool, exist_ok=True)
    os.chmod(spool, 0o777)
    told = "the spool folder %s is not used: other users can write in it." % spool
    return env, told, "0x520151 MESS_SPOOL_FOLDER_REFUSED: "


def stopped_queue(chain):
    env, _ = job_sender_environment(chain)
    spool = env["STRATOLINE_SPOOL"]
    with open(os.path.join(spool, "ApplicationState"), "wb") as state:
        state.write(bytes([0, 0, 0, 1]))
    with open(os.path.join(spool, "StopReason"), "w") as reason:
        reason.write(STOP_REASON)
    told = ("waits in the job sender's queue, which is stopped, and is not sent yet. The job "
            "sender says why: %s." % STOP_REASON)
    return env, told, "0x510150 MESS_SPOOLED_QUEUE_STOPPED: "


# A print enlarged so much that it is still being written when the test deletes it.
WRITTEN_FOR_SECONDS = ["--scale", "800"]
DELETED_TOLD = ("was deleted from the job sender's queue while it was written, and nothing of it "
                "was sent to the printer.")


def host_command(chain, image, options):
    return [os.path.join(chain.build, "outside/host/stratoline-host"), "--quiet", "--background",
            "--printer", "192.0.2.7", "--model", MODEL] + options + [image]


def host_run(chain, env, image, options):
    return subprocess.run(host_command(chain, image, options), capture_output=True, text=True,
                          env=env, timeout=HOST_TIMEOUT)


def deleted_while_written(chain, env, image, options):
    """The print of `image`, its job deleted with jobsender-ctl as soon as it is spooled."""
    spool = env["STRATOLINE_SPOOL"]
    host = subprocess.Popen(host_command(chain, image, WRITTEN_FOR_SECONDS + options),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    if wait_until(lambda: spooled_jobs(spool) or host.poll() is not None, HOST_TIMEOUT):
        for job in spooled_jobs(spool):
            subprocess.run([os.path.join(chain.build, JOBSENDER_CTL), "delete", job], env=env,
                           capture_output=True, timeout=HOST_TIMEOUT)
    stdout, stderr = host.communicate(timeout=HOST_TIMEOUT)
    return subprocess.CompletedProcess(host.args, host.returncode, stdout, stderr)


def deleted_job(chain):
    env, _ = job_sender_environment(chain)
    return env, DELETED_TOLD, "0x530152 MESS_SPOOLED_JOB_DELETED: "


def terminal_problems(chain, image, shape):
    """A background print of `image` in the spool folder `shape` makes, as a person runs it, then
    with --verbose."""
    spool = chain.env["STRATOLINE_SPOOL"]
    run = deleted_while_written if shape is deleted_job else host_run
    try:
        env, told, verbose_line = shape(chain)
        host = run(chain, env, image, [])
        verbose = run(chain, env, image, ["--verbose"])
    finally:
        unmount([spool])
    # The jobs that wait in a stopped queue are deleted, so that its job sender quits once idle.
    for job in spooled_jobs(spool):
        subprocess.run([os.path.join(chain.build, JOBSENDER_CTL), "delete", job], env=env,
                       capture_output=True, timeout=HOST_TIMEOUT)
    terminal = host.stdout + host.stderr
    problems = []
    if host.returncode != FAILED:
        problems.append("exit %s" % host.returncode)
    if CODE_OR_KEY.search(terminal):
        problems.append("a code or message key on the terminal: %r" % terminal)
    if terminal.count(told) != 1:
        problems.append("%r is not said once: %r" % (told, terminal))
    for line in terminal.splitlines():
        if not line.startswith(HOST_LINE):
            problems.append("a line not in the host's name: %r" % line)
    if host.stdout:
        problems.append("the host says it again: %r" % host.stdout)
    if not verbose.stdout.startswith(verbose_line):
        problems.append("--verbose: %r" % verbose.stdout)
    return problems


def cases(chain):
    image = chain.rgb_images()[1]  # the 8-bit RGB TIFF
    return [(name, lambda shape=shape, name=name: terminal_problems(chain.apart(name), image,
                                                                     shape))
            for name, shape in [("a read-only spool folder", read_only_spool_folder),
                                ("a spool folder others can write", spool_folder_others_can_write),
                                ("a stopped queue", stopped_queue),
                                ("a job deleted while it is written", deleted_job)]]


if __name__ == "__main__":
    if os.environ.get(OWN_NAMESPACE) != "1":
        sys.exit(in_own_mount_namespace(__file__, OWN_NAMESPACE))
    sys.exit(run_cases(sys.argv[1:], __doc__, cases, settled=job_senders_quit))
