"""Prints while the disks of the caches folders are full, through the real chain (the host stand-in,
the print core, the device library over LPR) to the test printer. A row's caches folder, and in
some rows the home folder's caches too, is a small file system of the test's own mount namespace
(the test runs itself again in one; where none can be made it is skipped, and fails in CI),
filled to its last byte, as another user may fill /var/tmp:

- the caches folder full: the host prints, its registry in the home folder's caches, and standard
  error names the full folder;
- both full: the host lives and tells that the disk is full, naming the home folder's caches as
  standard error does, and no registry file is left; once room is made in the caches folder, the
  next print says "printed";
- both with room for data but no free inode, after the registry's folders were made on them: the
  registry's lock file cannot be made, and the host tells that the disk is full, naming the home
  folder's caches, as standard error does with the system's reason for the lock file;
- a background print with both full, or both without free inodes: the job sender lives and keeps
  the job in the spool folder, and `jobsender-ctl list` shows the job waiting for room on the disk
  of the home folder's caches; once room is made in the caches folder it sends the job once and
  whole, empties the spool folder and quits.

Usage: full_disk_test.py BUILD_DIR SOURCE_DIR
"""
import errno
import itertools
import os
import subprocess
import sys
import time

from background_print_test import (SENDER_QUIT_TIMEOUT, SENDER_TIMEOUT, job_sender_environment,
                                   sender_ended, spooled_jobs, wait_until)
from held_registry_lock_test import registry_files
from hostile_printer_test import MODEL, PRINTED
from whole_print_test import HOST_TIMEOUT, printer_jobs, run_cases, stop_printer

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                             "testing", "support"))
from missing_environment import cannot_run_here  # noqa: E402 (found on the path just made)

DISK = "size=1m"         # far less room than the registry takes, once filled
NO_INODES = "size=64m,nr_inodes=64"  # room for the registry's data, none for many files
FILL_CHUNK = 1 << 16     # bytes written at once while filling
FILLER = "filler"
SIGNAL_EXIT = 128        # a shell's exit status for a process a signal ended starts above this
SENDER_KEEPS = 8         # seconds the job sender must keep the job while the disks are full
DISK_FULL = "cannot hold the printer registry: its disk is full"
PRINT_DISK_FULL = ("0x4D014C MESS_PRINTING_ERROR_DISK_FULL: the disk of %s has no room for the "
                   "printer registry: nothing was printed")
WAITING = "waiting for room on the disk: %s"
JOB_SENDER_CTL = "jobsender/jobsender-ctl"
SIDE_BY_SIDE = 3         # rows at once
OWN_NAMESPACE = "FULL_DISK_TEST_OWN_MOUNTS"  # set in the test's run in its own mount namespace


def mount_full_disk(folder):
    """A small file system over `folder`, filled to its last byte; False when none can be
    mounted."""
    os.makedirs(folder, exist_ok=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", DISK, "full-disk", folder],
                             capture_output=True)
    if mounted.returncode != 0:
        return False
    with open(os.path.join(folder, FILLER), "wb", buffering=0) as filler:
        size = FILL_CHUNK
        while size > 0:
            try:
                filler.write(bytes(size))
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
                size //= 2
    return True


def mount_disk_without_inodes(folder, made):
    """A small file system over `folder` with room for data, on which the folders `made` are made
    and then empty files until no inode is left; False when none can be mounted."""
    os.makedirs(folder, exist_ok=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", NO_INODES, "no-inodes", folder],
                             capture_output=True)
    if mounted.returncode != 0:
        return False
    for path in made:
        os.makedirs(path, mode=0o700)
    for number in itertools.count():
        try:
            open(os.path.join(folder, "%s-%d" % (FILLER, number)), "xb").close()
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
            return True


def make_room(folder):
    os.remove(os.path.join(folder, FILLER))


def free_inodes(folder):
    for name in os.listdir(folder):
        if name.startswith(FILLER + "-"):
            os.remove(os.path.join(folder, name))


def unmount(folders):
    for folder in folders:
        subprocess.run(["umount", "--lazy", folder], capture_output=True)


def full_disks(chain, home_too):
    """Fills the chain's caches folder, and with `home_too` the home folder's caches; the folders
    mounted."""
    folders = [chain.env["STRATOLINE_CACHES"]]
    if home_too:
        folders.append(os.path.join(chain.env["HOME"], ".cache"))
    for folder in folders:
        if not mount_full_disk(folder):
            raise AssertionError("no small disk could be mounted over %s" % folder)
    return folders


def run_host(chain, image, env=None):
    printer, address, out = chain.start_printer()
    try:
        host = subprocess.run(chain.host_command(address, MODEL, ["--quiet"], image),
                              capture_output=True, text=True, env=env or chain.env,
                              timeout=HOST_TIMEOUT)
    finally:
        stop_printer(printer)
    return host, printer_jobs(out)


def registry_home(chain):
    """Where the registry lies in the home folder's caches."""
    return os.path.join(chain.env["HOME"], ".cache/Orvane/TARN/IJDovoLib")


def listed(chain, env):
    """What `jobsender-ctl list` shows."""
    run = subprocess.run([os.path.join(chain.build, JOB_SENDER_CTL), "list"], capture_output=True,
                         text=True, env=env, timeout=HOST_TIMEOUT)
    return run.stdout + run.stderr


def spooled_data(spool):
    """The data of the one job in the spool folder."""
    (job,) = spooled_jobs(spool)
    with open(os.path.join(spool, job, "JobData"), "rb") as file:
        return file.read()


def told(host):
    return "exit %s, told %r: %s" % (host.returncode, host.stdout.strip(), host.stderr[-1500:])


def caches_full(chain, image):
    folders = full_disks(chain, False)
    try:
        host, jobs = run_host(chain, image)
    finally:
        unmount(folders)
    problems = []
    if host.returncode != 0 or not host.stdout.startswith(PRINTED) or len(jobs) != 1:
        problems.append("not printed once: " + told(host))
    home = registry_home(chain)
    caches = os.path.join(chain.env["STRATOLINE_CACHES"], "Orvane-%d" % os.geteuid())
    if DISK_FULL not in host.stderr or caches not in host.stderr or home not in host.stderr:
        problems.append("the full folder and the registry's place not told: " + host.stderr)
    return problems


def caches_and_home_full(chain, image):
    folders = full_disks(chain, True)
    try:
        host, jobs = run_host(chain, image)
        left = registry_files(chain)
        make_room(folders[0])
        again, again_jobs = run_host(chain, image)
    finally:
        unmount(folders)
    problems = []
    if host.returncode >= SIGNAL_EXIT or host.returncode < 0 or host.stdout.startswith(PRINTED) \
            or jobs:
        problems.append("a print on full disks: " + told(host))
    home = registry_home(chain)
    if "%s %s" % (home, DISK_FULL) not in host.stderr:
        problems.append("the full home folder's caches not told: " + host.stderr)
    if host.stdout.strip() != PRINT_DISK_FULL % home:
        problems.append("the print not told as one onto a full disk: " + told(host))
    if left:
        problems.append("registry files left on full disks: %s" % left)
    if again.returncode != 0 or not again.stdout.startswith(PRINTED) or len(again_jobs) != 1:
        problems.append("not printed once room was made: " + told(again))
    return problems


def disks_without_inodes(chain):
    """Mounts disks without free inodes over the chain's caches folder and the home folder's
    caches, after the registry's folders were made on them; the folders mounted."""
    home = registry_home(chain)
    shared = os.path.join(chain.env["STRATOLINE_CACHES"], "Orvane-%d" % os.geteuid(), "TARN",
                          os.path.basename(home))
    folders = []
    try:
        for disk, work in ((chain.env["STRATOLINE_CACHES"], shared),
                           (os.path.join(chain.env["HOME"], ".cache"), home)):
            if not mount_disk_without_inodes(disk, [os.path.join(work, "DistributedLock")]):
                raise AssertionError("no small disk could be mounted over %s" % disk)
            folders.append(disk)
    except (AssertionError, OSError):
        unmount(folders)
        raise
    return folders


def caches_and_home_without_inodes(chain, image):
    home = registry_home(chain)
    folders = disks_without_inodes(chain)
    try:
        host, jobs = run_host(chain, image)
    finally:
        unmount(folders)
    problems = []
    if host.returncode >= SIGNAL_EXIT or host.returncode < 0 or jobs:
        problems.append("a print on disks without inodes: " + told(host))
    if host.stdout.strip() != PRINT_DISK_FULL % home:
        problems.append("the print not told as one onto a full disk: " + told(host))
    lock = os.path.join(home, "DistributedLock", "SharedInfo.lock")
    if "the lock %s cannot be made: %s" % (lock, os.strerror(errno.ENOSPC)) not in host.stderr:
        problems.append("the lock file's full disk not told: " + host.stderr)
    return problems


def background_print_on_full_disks(chain, image, fill, room):
    """A background print while `fill` leaves no room on the disks of both caches folders (their
    folders given back), until `room` makes room on the first."""
    env, events = job_sender_environment(chain)
    spool = env["STRATOLINE_SPOOL"]
    folders = fill(chain)
    problems = []
    data = None
    printer, address, out = chain.start_printer()
    try:
        host = subprocess.run(chain.host_command(address, MODEL, ["--quiet", "--background"], image),
                              capture_output=True, text=True, env=env, timeout=HOST_TIMEOUT)
        if host.returncode != 0:
            problems.append("the job was not spooled: " + told(host))
        else:
            time.sleep(SENDER_KEEPS)
            if sender_ended(events) or len(spooled_jobs(spool)) != 1:
                problems.append("the job sender did not keep the job while the disks were full "
                                "(spool: %s)" % spooled_jobs(spool))
            else:
                data = spooled_data(spool)
                shown = listed(chain, env)
                if "\t%s\t0%%\t" % (WAITING % registry_home(chain)) not in shown:
                    problems.append("the list does not show the wait for room: " + shown)
            room(folders[0])
            if not wait_until(lambda: not spooled_jobs(spool), SENDER_TIMEOUT):
                problems.append("the spool folder still holds %s" % spooled_jobs(spool))
    finally:
        stop_printer(printer)
        if not wait_until(lambda: sender_ended(events), SENDER_QUIT_TIMEOUT):
            problems.append("the job sender did not quit")
        unmount(folders)
    jobs = printer_jobs(out)
    if len(jobs) != 1:
        problems.append("the printer received %d jobs" % len(jobs))
    elif data is not None:
        with open(os.path.join(out, jobs[0]), "rb") as file:
            if file.read() != data:
                problems.append("the printer did not receive the spooled job whole")
    return problems


def cases(chain):
    image = chain.rgb_images()[1]  # the 8-bit RGB TIFF
    return [("the caches folder full", lambda: caches_full(chain.apart("caches"), image)),
            ("the caches folder and the home folder's caches full",
             lambda: caches_and_home_full(chain.apart("both"), image)),
            ("the caches folder and the home folder's caches without inodes",
             lambda: caches_and_home_without_inodes(chain.apart("inodes"), image)),
            ("a background print on full disks",
             lambda: background_print_on_full_disks(chain.apart("background"), image,
                                                    lambda full: full_disks(full, True),
                                                    make_room)),
            ("a background print on disks without inodes",
             lambda: background_print_on_full_disks(chain.apart("background-inodes"), image,
                                                    disks_without_inodes, free_inodes))]


def in_own_mount_namespace(script, marker):
    """Runs the test `script` again in a mount namespace of its own, whose mounts nothing else
    sees, with the variable `marker` set to 1 there; its exit status, or that of a test that cannot
    run here when none can be made."""
    probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                           capture_output=True)
    if probe.returncode != 0:
        return cannot_run_here("no mount namespace of the test's own can be made here")
    return subprocess.run(["unshare", "--mount", "--propagation", "private", sys.executable,
                           script] + sys.argv[1:], env=dict(os.environ, **{marker: "1"})
                          ).returncode


if __name__ == "__main__":
    if os.environ.get(OWN_NAMESPACE) != "1":
        sys.exit(in_own_mount_namespace(__file__, OWN_NAMESPACE))
    sys.exit(run_cases(sys.argv[1:], __doc__, cases, SIDE_BY_SIDE))
