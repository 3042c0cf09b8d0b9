"""A background print counts as handed off only when the job sender of this user and this spool
folder answers, within a few seconds, that it holds the job, over the real chain: the host
stand-in spools the job, the spooling framework tells the built job sender, which sends the job
over LPR to the test printer.

Each shape ends either with the page on the test printer, or with the job kept whole in the spool
folder and the reason told in the host's last line and on standard error; once the cause is gone,
every job reaches the printer exactly once:
- socket folders that cannot hold the socket (a path too long for a socket's address, another
  user's folder, a folder others can write) are passed over, named on standard error, and the
  print goes through the next folder; where no folder can hold it, the print is kept;
- a job sender that does not answer (stopped, listening but never accepting, accepting but never
  reading), a listener of another user, and the job sender of another spool folder at the same
  socket name keep the print; the stopped one sends it when it runs again, the others' jobs are
  sent by the next print's own job sender;
- a job sender that starts listening only once the print was told kept sends the job without
  another print;
- a job handed to a stopped queue waits, told with the queue's reason, until jobsender-ctl
  restarts the queue.

The spool folder is where the processes of one user meet its one job sender:
- four prints from two sessions whose environments would put the job sender's socket in different
  folders (another TMPDIR; XDG_RUNTIME_DIR set in one session only), the second while the first is
  being sent, and the fourth after the job sender has quit, each reach the one job sender of the
  spool folder: none is told kept, the printer gets each job once and whole, and nothing is left;
- where the spool folder's lock cannot be had (a folder at its name; another user's file, as
  root), no job sender runs: two sessions printing at once are both kept and told why, and once
  the lock can be had the next print sends every job once;
- a spool folder that others can write, in which another user holds his lock (as root), is not
  used: the print is refused, told with the folder and why.

Usage: job_sender_handoff_test.py BUILD_DIR SOURCE_DIR
"""
import fcntl
import glob
import os
import signal
import socket
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

from background_print_test import (JOB_SENDER, SENDER_QUIT_TIMEOUT, SENDER_TIMEOUT,
                                   direct_page, held, job_sender_environment, kept_job_problems,
                                   pages_problems, print_in_background, sent_print_problems,
                                   spooled_jobs, wait_until)
from background_print_test import KEPT
from whole_print_test import run_cases, stop_printer

JOBSENDER_CTL = "jobsender/jobsender-ctl"
SOCKET_NAME = "handoff.socket"  # one socket name for every spool folder of a case
OTHER_USER = 65534
LATE_START_LIMIT = 60  # seconds a late job sender waits at most for its turn to run
CASES_AT_ONCE = 4
LISTEN_TIMEOUT = 20
OTHER_USERS_BACKLOG = 16  # room for the probe that sees it listen, and for every print's try
NO_ANSWER = "MESS_SPOOLED_SENDER_NO_ANSWER"
UNREACHABLE = "MESS_SPOOLED_SENDER_UNREACHABLE"
QUEUE_STOPPED = "MESS_SPOOLED_QUEUE_STOPPED"
STOP_REASON = "stopped on request; restart it to send the jobs"


def own_folders(env, folder):
    """`env` without a named socket folder or runtime folder, its temporary and caches folders
    in `folder`: the job sender's socket lies in a folder the client chooses itself."""
    changed = {name: value for name, value in env.items()
               if name not in ("STRATOLINE_EVENTS", "XDG_RUNTIME_DIR")}
    changed["TMPDIR"] = os.path.join(folder, "tmp")
    changed["XDG_CACHE_HOME"] = os.path.join(folder, "cache")
    for made in (changed["TMPDIR"], changed["XDG_CACHE_HOME"]):
        os.makedirs(made, exist_ok=True)
    return changed


def long_folder(folder, length):
    """A folder under `folder` whose path is `length` characters long."""
    path = os.path.join(folder, "l" * (length - len(folder) - 1))
    os.makedirs(path, exist_ok=True)
    return path


def long_temporary_folder(env, folder):
    """A temporary folder of 124 characters: its socket's path would not fit a socket address."""
    return dict(env, TMPDIR=long_folder(folder, 124)), "too long for a socket's address"


def others_writable_events(env, folder):
    shared = os.path.join(folder, "shared")
    os.makedirs(shared)
    os.chmod(shared, 0o1777)
    return dict(env, STRATOLINE_EVENTS=shared), "other users can write in it"


def another_users_temporary(env, folder):
    taken = os.path.join(env["TMPDIR"], "stratoline-%d" % os.geteuid())
    os.makedirs(taken)
    os.chown(taken, OTHER_USER, OTHER_USER)
    return env, "belongs to another user (user id %d)" % OTHER_USER


# Socket folders passed over, named, and the print sent through the next one: the change and what
# standard error says of the folder. As root only, a folder can be given to another user.
PASSED_OVER = [("a temporary folder too long for a socket", long_temporary_folder, False),
               ("a socket folder others can write", others_writable_events, False),
               ("another user's folder in the temporary folder", another_users_temporary, True)]
# The cases' own folders have short names: the folders a socket falls back to lie in them.


def passed_over(chain, image, direct, change):
    env, _ = job_sender_environment(chain)
    env, why = change(own_folders(env, chain.folder), chain.folder)
    printer, address, out = chain.start_printer()
    try:
        host = print_in_background(chain, env, address, image)
        problems = []
        if host.returncode != 0:
            problems.append("exit %s: %s" % (host.returncode, host.stdout.strip()))
        if why not in host.stderr or "cannot hold the socket" not in host.stderr:
            problems.append("standard error names no folder passed over: %r" % host.stderr)
        if not wait_until(lambda: not spooled_jobs(env["STRATOLINE_SPOOL"]), SENDER_TIMEOUT):
            problems.append("the spool folder still holds %s"
                            % spooled_jobs(env["STRATOLINE_SPOOL"]))
    finally:
        stop_printer(printer)
    return problems + pages_problems(chain, out, *direct)


def kept_until(chain, image, direct, env, key, told, cause_gone, next_print, kept=KEPT):
    """A background print with `env` must be kept, told with `key` in its last line and `kept`
    and `told` on standard error; after `cause_gone`, the job is sent (by the next print, when
    `next_print`), each job once."""
    printer, address, out = chain.start_printer()
    base, _ = job_sender_environment(chain.apart("next"))
    base = dict(base, STRATOLINE_SPOOL=env["STRATOLINE_SPOOL"])
    try:
        host = print_in_background(chain, env, address, image)
        problems = kept_job_problems(host, key, env["STRATOLINE_SPOOL"], kept)
        if told not in host.stderr:
            problems.append("standard error does not say %r: %r" % (told, host.stderr))
        cause_gone()
        if next_print:
            problems += ["the next print: " + problem
                         for problem in sent_print_problems(chain, base, address, image)]
        elif not wait_until(lambda: not spooled_jobs(env["STRATOLINE_SPOOL"]), SENDER_TIMEOUT):
            problems.append("the kept job was not sent: the spool folder holds %s"
                            % spooled_jobs(env["STRATOLINE_SPOOL"]))
    finally:
        stop_printer(printer)
    page, jobs = direct
    return problems + pages_problems(chain, out, page, jobs * (2 if next_print else 1))


def start_job_sender(chain, env):
    """The built job sender, started as the spooling framework starts it, once it listens."""
    sender = subprocess.Popen([os.path.join(chain.build, JOB_SENDER)], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket_path = os.path.join(env["STRATOLINE_EVENTS"], SOCKET_NAME)
    if not wait_until(lambda: os.path.exists(socket_path), LISTEN_TIMEOUT):
        sender.kill()
        raise AssertionError("the job sender did not listen")
    return sender


def ended(process):
    if process.poll() is None:
        process.terminate()
    process.wait(timeout=LISTEN_TIMEOUT)


def named_socket(env):
    return dict(env, STRATOLINE_JOBSENDER_SOCKET=SOCKET_NAME)


def stopped_job_sender(chain, image, direct):
    env = named_socket(job_sender_environment(chain)[0])
    sender = start_job_sender(chain, env)
    sender.send_signal(signal.SIGSTOP)

    def resumed():
        sender.send_signal(signal.SIGCONT)

    try:
        return kept_until(chain, image, direct, env, NO_ANSWER, "does not answer", resumed, False)
    finally:
        ended(sender)


class FakeListener:
    """A listener at the job sender's socket that never answers: it never accepts, or accepts and
    never reads; as another user when `user` is given, made listening after the switch."""

    def __init__(self, path, accepts, user=None):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.held = []
        self.child = None
        if user is not None:
            self.child = os.fork()
            if self.child == 0:
                os.setresuid(user, user, user)
                self.listener.listen(OTHER_USERS_BACKLOG)
                signal.pause()
                os._exit(0)
            if not wait_until(lambda: self.listens(path), LISTEN_TIMEOUT):
                raise AssertionError("the other user's listener did not listen")
            return
        self.listener.listen(1)
        if accepts:
            threading.Thread(target=self.accept, daemon=True).start()

    @staticmethod
    def listens(path):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            return probe.connect_ex(path) == 0

    def accept(self):
        try:
            while True:
                self.held.append(self.listener.accept()[0])
        except OSError:
            pass

    def close(self):
        if self.child:
            os.kill(self.child, signal.SIGKILL)
            os.waitpid(self.child, 0)
            self.child = None
        self.listener.close()
        for connection in self.held:
            connection.close()


def fake_listener(chain, image, direct, accepts, user, key, told):
    env = named_socket(job_sender_environment(chain)[0])
    fake = FakeListener(os.path.join(env["STRATOLINE_EVENTS"], SOCKET_NAME), accepts, user)
    try:
        return kept_until(chain, image, direct, env, key, told, fake.close, True)
    finally:
        fake.close()


def another_spool_folders_sender(chain, image, direct):
    env = named_socket(job_sender_environment(chain)[0])
    other = dict(env, STRATOLINE_SPOOL=os.path.join(chain.folder, "other-spool"),
                 TMPDIR=os.path.join(chain.folder, "other-tmp"))
    os.makedirs(other["TMPDIR"])
    # The print dialog's marker keeps the other job sender from quitting while idle.
    open(os.path.join(other["TMPDIR"], ".PlugInState"), "w").close()
    sender = start_job_sender(chain, other)
    try:
        problems = kept_until(chain, image, direct, env, UNREACHABLE,
                              "another spool folder, " + os.path.realpath(other["STRATOLINE_SPOOL"]),
                              lambda: ended(sender), True)
    finally:
        ended(sender)
    other_list = os.path.join(other["STRATOLINE_SPOOL"], "JobList")
    if spooled_jobs(other["STRATOLINE_SPOOL"]) or (os.path.exists(other_list) and
                                                   os.path.getsize(other_list) != 0):
        problems.append("the other spool folder's queue took the job")
    return problems


def late_job_sender(chain, image, direct):
    """A job sender that starts listening only after the print was told that its job is kept:
    it then sends the job without another print."""
    env, _ = job_sender_environment(chain)
    late = os.path.join(chain.folder, "late-sender")
    turn = os.path.join(chain.folder, "late-sender-may-run")
    with open(late, "w") as script:
        script.write("#!/bin/sh\nwaited=0\n"
                     "while [ ! -e '%s' ] && [ $waited -lt %d ]; do\n"
                     "  sleep 1; waited=$((waited + 1))\ndone\n"
                     "exec '%s'\n" % (turn, LATE_START_LIMIT, env["STRATOLINE_JOBSENDER"]))
    os.chmod(late, 0o755)
    env = dict(env, STRATOLINE_JOBSENDER=late)
    printer, address, out = chain.start_printer()
    try:
        host = print_in_background(chain, env, address, image)
        problems = kept_job_problems(host, NO_ANSWER, env["STRATOLINE_SPOOL"])
        if "is sent as soon as the job sender answers" not in host.stderr:
            problems.append("standard error: %r" % host.stderr)
        open(turn, "w").close()
        if not wait_until(lambda: not spooled_jobs(env["STRATOLINE_SPOOL"]), SENDER_TIMEOUT):
            problems.append("the late job sender did not send the job")
    finally:
        stop_printer(printer)
    return problems + pages_problems(chain, out, *direct)


def stopped_queue(chain, image, direct):
    env, _ = job_sender_environment(chain)
    with open(os.path.join(env["STRATOLINE_SPOOL"], "ApplicationState"), "wb") as state:
        state.write(bytes([0, 0, 0, 1]))
    with open(os.path.join(env["STRATOLINE_SPOOL"], "StopReason"), "w") as reason:
        reason.write(STOP_REASON)
    ctl = os.path.join(chain.build, JOBSENDER_CTL)
    restart = lambda: subprocess.run([ctl, "restart"], env=env, check=True, timeout=LISTEN_TIMEOUT)
    # The job sender's reason is a sentence of its own: set amid the sentence of the wait, its
    # semicolon and its "restart it" read as a part of that sentence.
    return kept_until(chain, image, direct, env, QUEUE_STOPPED, "jobsender-ctl restart", restart,
                      False, "waits in the job sender's queue, which is stopped, and is not sent "
                      "yet. The job sender says why: %s. The print is sent once the queue is "
                      "restarted: jobsender-ctl restart.\n" % STOP_REASON)


def no_socket_folder(chain, image, direct):
    env, _ = job_sender_environment(chain)
    env = dict(own_folders(env, chain.folder), STRATOLINE_EVENTS=long_folder(chain.folder, 120))
    for name in ("TMPDIR", "XDG_CACHE_HOME"):
        env[name] = env["STRATOLINE_EVENTS"]
    return kept_until(chain, image, direct, env, UNREACHABLE, "no folder of this user's own",
                      lambda: None, True)


SPOOL_FOLDER_REFUSED = "MESS_SPOOL_FOLDER_REFUSED"
LOCK_FILE = "JobSenderLock"
SESSION_PRINTS = 3  # prints while the first session's job sender runs; one more after it quit


def two_sessions(env, folder, runtime_in_first):
    """Two sessions of one user printing to one spool folder, whose environments would put the job
    sender's socket in different folders: each with temporary and caches folders of its own, and
    when `runtime_in_first` a runtime folder in the first only."""
    first = own_folders(env, os.path.join(folder, "a"))
    second = own_folders(env, os.path.join(folder, "b"))
    if runtime_in_first:
        first["XDG_RUNTIME_DIR"] = os.path.join(folder, "run")
        os.makedirs(first["XDG_RUNTIME_DIR"], mode=0o700)
    return first, second


def spool_folders_sender_ended(spool):
    """Whether no job sender serves `spool`: one holds the lock of its JobSenderLock."""
    lock = os.path.join(spool, LOCK_FILE)
    return not os.path.exists(lock) or not held(lock)


def job_senders_quit(folder):
    """Waits for every job sender of a spool folder under `folder` to quit, as each does once idle,
    so that none writes into the folder as it is removed; the problems if one does not."""
    locks = [lock for lock in glob.glob(os.path.join(folder, "**", LOCK_FILE), recursive=True)
             if os.path.isfile(lock) and os.access(lock, os.R_OK)]
    if wait_until(lambda: not any(held(lock) for lock in locks), SENDER_QUIT_TIMEOUT):
        return []
    return ["a job sender still runs %d s after the cases ended" % SENDER_QUIT_TIMEOUT]


def handed_off_problems(host):
    if host.returncode != 0 or host.stderr:
        return ["exit %s: %s %s" % (host.returncode, host.stdout.strip(), host.stderr.strip())]
    return []


def sessions_meet(chain, image, direct, runtime_in_first):
    env, _ = job_sender_environment(chain)
    first, second = two_sessions(env, chain.folder, runtime_in_first)
    spool = env["STRATOLINE_SPOOL"]
    # The print dialog's marker keeps the first session's job sender running until it is gone.
    dialog_open = os.path.join(first["TMPDIR"], ".PlugInState")
    open(dialog_open, "w").close()
    printer, address, out = chain.start_printer()
    problems = []
    try:
        for number in range(SESSION_PRINTS):
            session = second if number % 2 else first
            problems += ["print %d: %s" % (number + 1, problem) for problem in
                         handed_off_problems(print_in_background(chain, session, address, image))]
        if not wait_until(lambda: not spooled_jobs(spool), SENDER_TIMEOUT):
            problems.append("the spool folder still holds %s" % spooled_jobs(spool))
        os.remove(dialog_open)
        if not wait_until(lambda: spool_folders_sender_ended(spool), SENDER_QUIT_TIMEOUT):
            problems.append("the job sender did not quit")
        problems += ["the print after it quit: " + problem
                     for problem in sent_print_problems(chain, second, address, image)]
    finally:
        stop_printer(printer)
    page, jobs = direct
    return problems + pages_problems(chain, out, page, jobs * (SESSION_PRINTS + 1))


def lock_folder(lock):
    os.makedirs(lock)
    return "a folder stands at its name"


def another_users_lock_file(lock):
    with open(lock, "w"):
        pass
    os.chmod(lock, 0o600)
    os.chown(lock, OTHER_USER, OTHER_USER)
    return "it belongs to another user (user id %d)" % OTHER_USER


def unavailable_lock(chain, image, direct, make):
    env, _ = job_sender_environment(chain)
    sessions = two_sessions(env, chain.folder, False)
    spool = env["STRATOLINE_SPOOL"]
    lock = os.path.join(spool, LOCK_FILE)
    why = make(lock)
    printer, address, out = chain.start_printer()
    problems = []
    try:
        with ThreadPoolExecutor(max_workers=len(sessions)) as pool:
            hosts = list(pool.map(
                lambda session: print_in_background(chain, session, address, image), sessions))
        for number, host in enumerate(hosts, 1):
            last = (host.stdout.strip().splitlines() or [""])[-1]
            if host.returncode != 1 or UNREACHABLE not in last:
                problems.append("print %d: exit %s, last line %r" % (number, host.returncode, last))
            if "%s cannot be had, since %s" % (lock, why) not in host.stderr or KEPT not in host.stderr:
                problems.append("print %d: standard error %r" % (number, host.stderr))
        kept = [name for name in spooled_jobs(spool) if name != LOCK_FILE]
        if len(kept) != len(sessions):
            problems.append("the spool folder holds %s" % kept)
        if os.path.isdir(lock):
            os.rmdir(lock)
        else:
            os.remove(lock)
        problems += ["the next print: " + problem
                     for problem in sent_print_problems(chain, sessions[0], address, image)]
    finally:
        stop_printer(printer)
    page, jobs = direct
    return problems + pages_problems(chain, out, page, jobs * (len(sessions) + 1))


class LockHolder:
    """Another user's process holding the lock of a JobSenderLock of his own at `path`."""

    def __init__(self, path):
        descriptor = os.open(path, os.O_RDWR | os.O_CREAT, 0o600)
        os.fchown(descriptor, OTHER_USER, OTHER_USER)
        self.child = os.fork()
        if self.child == 0:
            os.setresuid(OTHER_USER, OTHER_USER, OTHER_USER)
            fcntl.flock(descriptor, fcntl.LOCK_EX)
            signal.pause()
            os._exit(0)
        os.close(descriptor)
        if not wait_until(lambda: not spool_folders_sender_ended(os.path.dirname(path)),
                          LISTEN_TIMEOUT):
            self.close()
            raise AssertionError("the other user's lock was not taken")

    def close(self):
        if self.child:
            os.kill(self.child, signal.SIGKILL)
            os.waitpid(self.child, 0)
            self.child = None


def shared_spool_folder(chain, image, direct):
    env, _ = job_sender_environment(chain)
    spool = env["STRATOLINE_SPOOL"]
    os.chmod(spool, 0o1777)
    holder = LockHolder(os.path.join(spool, LOCK_FILE))
    printer, address, out = chain.start_printer()
    try:
        host = print_in_background(chain, env, address, image)
    finally:
        stop_printer(printer)
        holder.close()
    problems = []
    last = (host.stdout.strip().splitlines() or [""])[-1]
    if host.returncode != 1 or SPOOL_FOLDER_REFUSED not in last or spool not in last:
        problems.append("exit %s, last line %r" % (host.returncode, last))
    if "the spool folder %s is not used: other users can write in it" % spool not in host.stderr:
        problems.append("standard error %r" % host.stderr)
    if spooled_jobs(spool):
        problems.append("the spool folder holds %s" % spooled_jobs(spool))
    return problems + pages_problems(chain, out, direct[0], 0)


def cases(chain):
    image = chain.rgb_images()[1]  # the 8-bit RGB TIFF
    direct = direct_page(chain, image)
    root = os.geteuid() == 0
    listed = [("%s: passed over" % name,
               lambda number=number, change=change: passed_over(
                   chain.apart("passed-%d" % number), image, direct, change))
              for number, (name, change, as_root) in enumerate(PASSED_OVER)
              if root or not as_root]
    listed += [
        ("no socket folder: kept, sent by the next print",
         lambda: no_socket_folder(chain.apart("no-folder"), image, direct)),
        ("a stopped job sender: kept, sent once it runs",
         lambda: stopped_job_sender(chain.apart("stopped"), image, direct)),
        ("a listener that never accepts: kept, sent by the next print",
         lambda: fake_listener(chain.apart("not-accepting"), image, direct, False, None, NO_ANSWER,
                               "does not answer")),
        ("a listener that never reads: kept, sent by the next print",
         lambda: fake_listener(chain.apart("not-reading"), image, direct, True, None, NO_ANSWER,
                               "does not answer")),
        ("another spool folder's job sender: kept, sent by the next print",
         lambda: another_spool_folders_sender(chain.apart("other-spool"), image, direct)),
        ("a late job sender: sent once it runs",
         lambda: late_job_sender(chain.apart("late"), image, direct)),
        ("a stopped queue: waits, sent once restarted",
         lambda: stopped_queue(chain.apart("stopped-queue"), image, direct)),
    ]
    listed += [
        ("two sessions of another temporary folder: one job sender, each job once",
         lambda: sessions_meet(chain.apart("s-tmp"), image, direct, False)),
        ("two sessions, a runtime folder in one only: one job sender, each job once",
         lambda: sessions_meet(chain.apart("s-run"), image, direct, True)),
        ("a folder at the lock's name: two sessions kept, sent once it can be had",
         lambda: unavailable_lock(chain.apart("l-dir"), image, direct, lock_folder)),
    ]
    if root:
        listed.append(("another user's listener: kept, sent by the next print",
                       lambda: fake_listener(chain.apart("other-user"), image, direct, False,
                                             OTHER_USER, UNREACHABLE,
                                             "another user (user id %d)" % OTHER_USER)))
        listed.append(("another user's lock file: two sessions kept, sent once it can be had",
                       lambda: unavailable_lock(chain.apart("l-other"), image, direct,
                                                another_users_lock_file)))
        listed.append(("a spool folder others can write, another user's lock held: refused",
                       lambda: shared_spool_folder(chain.apart("shared-spool"), image, direct)))
    return listed


if __name__ == "__main__":
    sys.exit(run_cases(sys.argv[1:], __doc__, cases, CASES_AT_ONCE, job_senders_quit))
