"""Prints to hostile printers through the real chain (the host stand-in, the print core, the device
library over LPR): each row of the table starts the hostile printer (testing/hostile_printer) with
one behaviour, its control ports relayed to a test printer that answers as an online, idle
printer, and prints an image to it, small (its job fits the sockets' buffers) or large (it does
not). Once the printer has reached the row's point the test may resume the printer it stopped,
kill it, or cancel the print (the host told to end, as the progress window's Cancel button would),
and a cancelled print's stopped printer is resumed afterwards. For every row the host's message
line is the row's, and:

- the host tells "printed" exactly when the printer accepted the whole job (read it to its end
  and, as a line printer daemon, refused nothing and acknowledged the data file);
- a failure is told within the device library's stall limit (shortened through its settings
  file) of the printer's last read or, when the printer has stopped reading, of the host's last
  send (its sockets' send queues to the printer, watched in /proc/net/tcp, last grew or shrank:
  the host may still be making the job's data that fill them), with a little room for the status
  check and the job's cancel on the printer;
- a cancel ends the print within a second, and the job does not come out of a printer resumed
  afterwards.

The rows run side by side, each with a chain and printers of its own.

Usage: hostile_printer_test.py BUILD_DIR SOURCE_DIR
"""
import os
import signal
import socket
import subprocess
import sys
import threading
import time
from collections import namedtuple

from stopped_printer_test import large_image, settings_file
from whole_print_test import HOST_TIMEOUT, PRINTER_START_TIMEOUT, run_cases, stop_printer

MODEL = "SL-7440"
STALL_LIMIT = 2.0       # seconds, as settings_file writes it
FAILURE_ROOM = 4.0      # seconds past the stall limit for the status check and the job's cancel
CANCEL_TIME = 1.0       # the longest a cancel may take to end the print
AFTER_POINT = 1.0       # seconds after the row's point before the test acts
POINT_WAIT = 60         # seconds for the printer to reach the row's point
FAILURE_WAIT = 30       # seconds after the point for a failure (or a cancel) to be told at most
STOP_POLL = 0.01        # seconds between two looks whether the printer has stopped
SEND_POLL = 0.01        # seconds between two looks at the host's send queues
TCP_TABLE = "/proc/net/tcp"
LPR_PORT = 515
ESTABLISHED = "01"      # a connection's state in TCP_TABLE
RESUMED_TIME = 2.0      # seconds a printer resumed at the end has to take what it is sent
RECEIVE_BUFFER = "4096"  # bytes a job connection holds unread, so that a stopped printer leaves
                         # the job's bytes in the host's send queue
SIDE_BY_SIDE = 3        # rows at once

# The host's message lines.
PRINTED = "printed"
REFUSED = "0x4C014B MESS_PRINTING_ERROR_REFUSED"
NO_ANSWER = "0x4A0149 MESS_PRINTING_ERROR_NO_ANSWER"
LOST = "0x4B014A MESS_PRINTING_ERROR_CONNECTION_LOST"
CANCELLED = "0x50104 MESS_PRINT_CANCELED"

# Where the printer is when the test acts: a connection of it was accepted, its job's data began,
# or a connection of it ended.
CONNECTION = "connection "
DATA = "data"
CONNECTION_ENDED = "job "
# What the test does then.
NOTHING, RESUME, KILL, CANCEL = "nothing", "resume", "kill", "cancel"
SMALL, LARGE = "small", "large"
STOPPING = "stops-at-data"  # the behaviour that stops the printer's process at the point

Row = namedtuple("Row", "behaviour image point then told")
ROWS = [
    Row("obliging", SMALL, DATA, NOTHING, PRINTED),
    Row("obliging", LARGE, DATA, NOTHING, PRINTED),
    Row("stops-at-data", SMALL, DATA, RESUME, PRINTED),
    Row("refuses-every-command", SMALL, CONNECTION_ENDED, NOTHING, REFUSED),
    Row("refuses-receive-job", SMALL, CONNECTION_ENDED, NOTHING, REFUSED),
    Row("refuses-control-announcement", SMALL, CONNECTION_ENDED, NOTHING, REFUSED),
    Row("refuses-control-file", SMALL, CONNECTION_ENDED, NOTHING, REFUSED),
    Row("refuses-data-announcement", SMALL, CONNECTION_ENDED, NOTHING, REFUSED),
    Row("refuses-data-file", SMALL, CONNECTION_ENDED, NOTHING, REFUSED),
    Row("refuses-data-file", LARGE, CONNECTION_ENDED, NOTHING, REFUSED),
    Row("answers-early", SMALL, CONNECTION_ENDED, NOTHING, REFUSED),
    # The daemon ended the connection before the job was there.
    Row("half-closes-at-data", SMALL, DATA, NOTHING, LOST),
    Row("half-closes-at-data", LARGE, DATA, NOTHING, LOST),
    Row("resets-mid-data", SMALL, DATA, NOTHING, LOST),
    Row("resets-after-data", SMALL, DATA, NOTHING, LOST),
    Row("stops-at-data", SMALL, DATA, KILL, LOST),
    Row("stops-at-data", SMALL, DATA, NOTHING, NO_ANSWER),
    Row("never-reads-data", SMALL, DATA, NOTHING, NO_ANSWER),
    Row("never-reads-data", LARGE, DATA, NOTHING, NO_ANSWER),
    Row("trickles", LARGE, DATA, NOTHING, NO_ANSWER),
    Row("accepts-and-never-answers", SMALL, CONNECTION_ENDED, NOTHING, NO_ANSWER),
    # A connection that breaks during the LPR exchange is a refusal that the printer's status
    # explains: online, it is busy with another job, and the print waits for it until cancelled.
    Row("resets-at-accept", SMALL, CONNECTION_ENDED, CANCEL, CANCELLED),
    Row("resets-after-receive-job", SMALL, CONNECTION_ENDED, CANCEL, CANCELLED),
    Row("resets-after-control-file", SMALL, CONNECTION_ENDED, CANCEL, CANCELLED),
    Row("resets-after-data-announcement", SMALL, CONNECTION_ENDED, CANCEL, CANCELLED),
    Row("stops-at-data", SMALL, DATA, CANCEL, CANCELLED),
    # A stopped printer does not answer the status check either: the print waits for it as for an
    # offline printer, until cancelled.
    Row("stops-at-data", LARGE, DATA, CANCEL, CANCELLED),
    Row("never-reads-data", LARGE, DATA, CANCEL, CANCELLED),
    # The cancel reaches the open while it waits for the daemon's answer, within the stall limit.
    Row("accepts-and-never-answers", SMALL, CONNECTION, CANCEL, CANCELLED),
]


class TimedLines:
    """The lines of a process's standard output with the time each arrived, read on a thread of
    their own."""

    def __init__(self, stream):
        self.lines = []
        self.changed = threading.Condition()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.changed:
                self.lines.append((time.monotonic(), line.rstrip("\n")))
                self.changed.notify_all()

    def wait_for(self, start, seconds):
        """(time, line) of the first line that begins with `start`, once it arrived within
        `seconds`; None otherwise."""
        def found():
            return next((seen for seen in self.lines if seen[1].startswith(start)), None)
        with self.changed:
            self.changed.wait_for(found, seconds)
            return found()

    def all(self):
        self.thread.join(timeout=PRINTER_START_TIMEOUT)
        with self.changed:
            return [line for _, line in self.lines]


class HostSending:
    """The last time the send queues of the connections to a printer's line printer daemon changed,
    watched on a thread of its own: while the host makes its job's data it sends, and the stall
    clock starts only once the queue is full and stays so."""

    def __init__(self, address):
        packed = socket.inet_aton(address)[::-1].hex().upper()
        self.remote = "%s:%04X" % (packed, LPR_PORT)
        self.last_change = 0.0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _queues(self):
        """The send queue of each established connection to the daemon, by its local address."""
        with open(TCP_TABLE) as table:
            next(table)
            return {words[1]: words[4].split(":")[0] for words in (line.split() for line in table)
                    if words[2] == self.remote and words[3] == ESTABLISHED}

    def _watch(self):
        seen = {}
        while not self.stopping.wait(SEND_POLL):
            queues = self._queues()
            # A connection that ends is no send: only one that begins or whose queue moves is.
            if any(seen.get(local) != queue for local, queue in queues.items()):
                self.last_change = time.monotonic()
            seen = queues

    def stop(self):
        self.stopping.set()
        self.thread.join()
        return self.last_change


class HostilePrinter:
    """The hostile printer with one behaviour, its control ports relayed to a test printer."""

    def __init__(self, chain, behaviour):
        self.control, control_address, _ = chain.start_printer()
        program = os.path.join(chain.source, "testing/hostile_printer/hostile_printer.py")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", program, "--behaviour", behaviour, "--tell-data",
             "--tell-connections", "--receive-buffer", RECEIVE_BUFFER,
             "--control-relay", control_address],
            stdout=subprocess.PIPE, text=True, env=chain.env)
        self.address = self.process.stdout.readline().strip()
        self.lines = TimedLines(self.process.stdout)
        self.killed_at = None
        if not self.address.startswith("127."):
            self.finish(False)
            raise AssertionError("the hostile printer did not start")

    def resume(self):
        os.kill(self.process.pid, signal.SIGCONT)

    def wait_until_stopped(self):
        """Waits (bounded) until the process has stopped itself: it tells its point first."""
        deadline = time.monotonic() + POINT_WAIT
        while time.monotonic() < deadline:
            with open("/proc/%d/stat" % self.process.pid) as stat:
                if stat.read().rsplit(")", 1)[1].split()[0] == "T":
                    return
            time.sleep(STOP_POLL)
        raise AssertionError("the printer did not stop")

    def kill(self):
        self.process.kill()
        self.killed_at = time.monotonic()

    def finish(self, stopped):
        """Ends both printers, a `stopped` one resumed first and given time to take what it is
        sent then; the hostile printer's job lines, (outcome, last read) each."""
        if self.process.poll() is None:
            if stopped:
                self.resume()
                time.sleep(RESUMED_TIME)
            self.process.terminate()
        self.process.wait(timeout=PRINTER_START_TIMEOUT)
        stop_printer(self.control)
        return [(words[2], float(words[4])) for words in
                (line.split() for line in self.lines.all()) if words[0] == "job"]


def start_print(chain, printer, image, settings):
    """Starts the host printing `image` to `printer` with the device library's settings file
    `settings`; the host's process and its timed lines."""
    host = subprocess.Popen(
        chain.host_command(printer.address, MODEL, ["--quiet"], image),
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        env=dict(chain.env, STRATOLINE_DOVO_SETTINGS=settings))
    return host, TimedLines(host.stdout)


def print_to_hostile_printer(chain, image, settings, row):
    printer = HostilePrinter(chain, row.behaviour)
    sending = HostSending(printer.address)
    problems = []
    cancelled_at = None
    try:
        host, told = start_print(chain, printer, image, settings)
        try:
            if printer.lines.wait_for(row.point, POINT_WAIT) is None:
                problems.append("the printer never reached the point %r" % row.point)
            elif row.then != NOTHING:
                if row.behaviour == STOPPING:
                    printer.wait_until_stopped()
                time.sleep(AFTER_POINT)
                if row.then == RESUME:
                    printer.resume()
                elif row.then == KILL:
                    printer.kill()
                else:
                    cancelled_at = time.monotonic()
                    host.send_signal(signal.SIGTERM)
            result = told.wait_for("", HOST_TIMEOUT if row.told == PRINTED else FAILURE_WAIT)
            if result is not None:
                host.wait(timeout=HOST_TIMEOUT)
        finally:
            if host.poll() is None:
                host.kill()
                host.wait()
    finally:
        last_send = sending.stop()
        jobs = printer.finish(row.behaviour == STOPPING)
    if result is None:
        return problems + ["nothing told in time"]
    if host.returncode != (0 if row.told == PRINTED else 1) or not result[1].startswith(row.told):
        return problems + ["told %s, exit %s: %s" % (result[1], host.returncode,
                                                      host.stderr.read()[-2000:])]
    told_at = result[0]
    accepted = any(outcome == "accepted" for outcome, _ in jobs)
    if accepted != (row.told == PRINTED):
        problems.append("the printer %s the job" % ("accepted" if accepted else "did not accept"))
    if cancelled_at is not None and told_at - cancelled_at > CANCEL_TIME:
        problems.append("the cancel took %.2f s" % (told_at - cancelled_at))
    if row.told not in (PRINTED, CANCELLED):
        last = max([read for _, read in jobs] + [printer.killed_at or 0, last_send])
        if told_at - last > STALL_LIMIT + FAILURE_ROOM:
            problems.append("the failure was told %.1f s after the printer's last read or the "
                            "host's last send" % (told_at - last))
    return problems


def describe(row):
    action = "" if row.then == NOTHING else ", %s at %s" % (row.then, row.point.strip())
    return "%s, %s job%s" % (row.behaviour, row.image, action)


def cases(chain):
    images = {SMALL: chain.rgb_images()[1], LARGE: large_image(chain)}  # the 8-bit RGB TIFF
    settings = settings_file(chain)
    return [(describe(row), lambda index=index, row=row: print_to_hostile_printer(
        chain.apart("row%d" % index), images[row.image], settings, row))
            for index, row in enumerate(ROWS)]


if __name__ == "__main__":
    sys.exit(run_cases(sys.argv[1:], __doc__, cases, SIDE_BY_SIDE))
