#!/usr/bin/python3
"""A hostile printer for tests: a line printer daemon (RFC 1179) on port 515 and, when asked, a raw
printer on another port, on a loopback address of its own, that misbehaves as the behaviour named
on its command line says (hostile_behaviours.py): it refuses a command or the data file, answers
before it is asked, half-closes, shuts its reading side, never reads, reads a trickle, accepts and
never answers, resets or closes the connection, or stops itself until SIGCONT. Its control ports are relayed to another printer
(the test printer, on an address of its own), so that a client's status checks are answered.

    hostile_printer.py --behaviour NAME [--host X] [--raw-port N] [--receive-buffer BYTES]
                       [--control-relay ADDRESS] [--tell-data] [--tell-connections]

Standard output: its address ("127.0.0.X") on the first line once it serves; with
--tell-connections a line "connection NUMBER" as each job connection is accepted; with --tell-data
a line "data" each time the first bytes of a job's data have been read; and, as each job connection
ends (or the printer is told to end, SIGTERM or SIGINT), a line

    job NUMBER OUTCOME BYTES LAST

OUTCOME is "accepted" for a job the printer took whole (its data read to the end and, over LPR,
nothing refused and the data file acknowledged with a zero byte), "refused" when it refused any
part of it, "unfinished" otherwise; BYTES the data bytes read; LAST the time of its last read, in
seconds of the system's monotonic clock (CLOCK_MONOTONIC, as Python's time.monotonic reads it).
"""
import argparse
import os
import select
import signal
import socket
import struct
import sys
import threading
import time

from control_relay import ControlRelay
from hostile_behaviours import (ACCEPT, BEHAVIOURS, CLOSE, CONTROL_ANNOUNCEMENT, CONTROL_FILE,
                                DATA, DATA_ANNOUNCEMENT, DATA_END, HALF_CLOSE, RECEIVE_JOB,
                                REFUSAL, REFUSE, RESET, SHUT_READ, SILENT, STOP)

LPR_PORT = 515
FIRST_HOST = 2           # 127.0.0.1 is left to everything else
LAST_HOST = 254
ACKNOWLEDGEMENT = b"\0"  # RFC 1179: a zero byte acknowledges
RECEIVE_CONTROL_FILE = 0x02
RECEIVE_DATA_FILE = 0x03
LINE_END = b"\n"
MAX_LINE = 1024          # bytes of a command line; a longer one ends the connection
CHUNK = 65536
TRICKLE_BYTES = 64
TRICKLE_PAUSE = 0.25     # seconds between two trickling reads
POLL_STEP = 0.2          # seconds: every wait looks this often whether the printer is ending
LONGEST_HOLD = 600       # seconds a connection is held or waited on at most
HANGUP = select.POLLRDHUP | select.POLLHUP | select.POLLERR
ENDS_ONLY = 0            # poll events: none asked, so that only a reset or an error wakes the poll
DONE_WITH = (RESET, HALF_CLOSE, SILENT, SHUT_READ, CLOSE)  # actions after which nothing is read


class ConnectionEnded(Exception):
    """The client ended the connection, the printer is ending, or a wait ran out."""


class Printer:
    def __init__(self, behaviour, tell_data, tell_connections):
        self.behaviour = behaviour
        self.tell_data = tell_data
        self.tell_connections = tell_connections
        self.stopping = threading.Event()
        self.output = threading.Lock()
        self.connections = 0
        self.threads = []

    def say(self, line):
        with self.output:
            print(line, flush=True)

    def serve(self, listener, raw):
        listener.settimeout(POLL_STEP)
        while not self.stopping.is_set():
            try:
                client, _ = listener.accept()
            except socket.timeout:
                continue
            client.settimeout(LONGEST_HOLD)
            self.connections += 1
            job = JobConnection(self, client, self.connections, raw)
            thread = threading.Thread(target=job.run, daemon=True)
            self.threads.append(thread)
            thread.start()


class JobConnection:
    def __init__(self, printer, client, number, raw):
        self.printer = printer
        self.behaviour = printer.behaviour
        self.client = client
        self.number = number
        self.raw = raw
        self.taken = 0
        self.last_read = time.monotonic()
        self.refused = False
        self.read_whole = False  # the data read to its end and acknowledged as a daemon should
        self.deadline = time.monotonic() + LONGEST_HOLD
        self.pending = b""  # read past a command line

    def run(self):
        if self.printer.tell_connections:
            self.printer.say("connection %d" % self.number)
        try:
            if self.behaviour.early:
                self.client.sendall(self.behaviour.early)
            if not self.act(ACCEPT):
                if self.raw:
                    self.receive_data()
                else:
                    self.receive_job()
        except (ConnectionEnded, OSError):
            pass
        finally:
            self.client.close()
            outcome = "refused" if self.refused else "accepted" if self.read_whole else "unfinished"
            self.printer.say("job %d %s %d %.3f" % (self.number, outcome, self.taken,
                                                    self.last_read))

    # The LPR exchange.

    def receive_job(self):
        self.read_line()
        if not self.answer(RECEIVE_JOB):
            return
        while True:
            line = self.read_line()
            if line[0] == RECEIVE_CONTROL_FILE:
                count = int(line[1:].split(b" ")[0])
                if not self.answer(CONTROL_ANNOUNCEMENT):
                    return
                self.read_exactly(count + 1)
                if not self.answer(CONTROL_FILE):
                    return
            elif line[0] == RECEIVE_DATA_FILE:
                if self.answer(DATA_ANNOUNCEMENT):
                    self.receive_data()
                return
            else:
                return

    def answer(self, step):
        """Answers the step as its behaviour says; False once the connection is done with."""
        action = self.behaviour.at.get(step)
        if action == REFUSE:
            self.refused = True
            self.client.sendall(REFUSAL)
            return True
        if action is not None and action != STOP:
            return not self.act(step)
        self.act(step)  # a stop, then on
        self.client.sendall(ACKNOWLEDGEMENT)
        return True

    # The data, LPR and raw alike.

    def receive_data(self):
        if not self.read_some():
            self.end_of_data()
            return
        if self.act(DATA):
            return
        while self.read_some():
            pass
        self.end_of_data()

    def end_of_data(self):
        if self.raw:
            self.read_whole = True  # a raw printer has no word to say about it
            self.act(DATA_END)
            return
        if self.answer(DATA_END):
            self.read_whole = True
            self.wait_for_hangup(HANGUP)

    # Actions.

    def act(self, step):
        """Does the behaviour's action at `step`, if any; True when the connection is then done
        with (reset, closed, or half-closed, shut for reading or silent: held until the client
        goes). The data's start is told once a half-close has been sent, and before a stop."""
        action = self.behaviour.at.get(step)
        if action == RESET:
            self.client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        elif action == HALF_CLOSE:
            self.client.shutdown(socket.SHUT_WR)
        elif action == SHUT_READ:
            self.client.shutdown(socket.SHUT_RD)
        elif action == CLOSE:
            self.client.shutdown(socket.SHUT_RDWR)
        if step == DATA and self.printer.tell_data:
            self.printer.say("data")
        if action == STOP:
            # Sent to this thread, the stop takes it at once; sent to the process, any thread may
            # take it, and this one might read on for a while before the whole process stops.
            signal.pthread_kill(threading.get_ident(), signal.SIGSTOP)
        elif action in (HALF_CLOSE, SILENT):
            self.wait_for_hangup(HANGUP)
        elif action == SHUT_READ:
            # With its reading side shut the socket reads as closed at once, and the client's
            # own close waits behind the bytes it cannot send: only its reset ends the hold.
            self.wait_for_hangup(ENDS_ONLY)
        return action in DONE_WITH

    def wait_for_hangup(self, events):
        """Holds the connection, reading nothing, until the poll for `events` (besides a reset or
        an error) tells that the client has gone."""
        poller = select.poll()
        poller.register(self.client, events)
        while not self.waited_out():
            if poller.poll(POLL_STEP * 1000):
                return

    # Reading, every wait bounded.

    def waited_out(self):
        return self.printer.stopping.is_set() or time.monotonic() >= self.deadline

    def readable(self):
        poller = select.poll()
        poller.register(self.client, select.POLLIN | HANGUP)
        while not self.waited_out():
            if poller.poll(POLL_STEP * 1000):
                return
        raise ConnectionEnded()

    def receive(self, size):
        """Up to `size` bytes; nothing at the client's end of sending."""
        self.readable()
        chunk = self.client.recv(size)
        if chunk:
            self.last_read = time.monotonic()
        return chunk

    def read_line(self):
        while LINE_END not in self.pending:
            chunk = self.receive(MAX_LINE)
            if not chunk or len(self.pending) > MAX_LINE:
                raise ConnectionEnded()
            self.pending += chunk
        line, self.pending = self.pending.split(LINE_END, 1)
        if not line:
            raise ConnectionEnded()
        return line

    def read_exactly(self, count):
        while len(self.pending) < count:
            chunk = self.receive(min(CHUNK, count - len(self.pending)))
            if not chunk:
                raise ConnectionEnded()
            self.pending += chunk
        self.pending = self.pending[count:]

    def read_some(self):
        """Reads the next bytes of the data (a trickle's worth, after a pause, when trickling);
        False at its end."""
        if self.pending:
            self.taken += len(self.pending)
            self.pending = b""
            return True
        if self.behaviour.trickle and self.taken > 0:
            time.sleep(TRICKLE_PAUSE)
        chunk = self.receive(TRICKLE_BYTES if self.behaviour.trickle else CHUNK)
        self.taken += len(chunk)
        return bool(chunk)


def listening_socket(host, port, receive_buffer):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if receive_buffer:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    listener.bind((host, port))
    listener.listen()
    return listener


def bind_printer(options, stopping):
    """The listeners (and relay) on the first loopback address whose ports are all free, from
    one chosen by the process id on, unless the address is given."""
    hosts = [options.host] if options.host else [
        FIRST_HOST + (os.getpid() + step) % (LAST_HOST - FIRST_HOST + 1)
        for step in range(LAST_HOST - FIRST_HOST + 1)]
    for host in hosts:
        address = "127.0.0.%d" % host
        made = []
        try:
            made.append((listening_socket(address, LPR_PORT, options.receive_buffer), False))
            if options.raw_port:
                made.append((listening_socket(address, options.raw_port,
                                              options.receive_buffer), True))
            relay = ControlRelay(address, options.control_relay,
                                 stopping) if options.control_relay else None
            return address, made, relay
        except OSError:
            for listener, _ in made:
                listener.close()
    raise SystemExit("hostile printer: no loopback address has its ports free")


def main():
    parser = argparse.ArgumentParser(description="A hostile printer for tests.")
    parser.add_argument("--behaviour", required=True, choices=sorted(BEHAVIOURS))
    parser.add_argument("--host", type=int, help="x of 127.0.0.x")
    parser.add_argument("--raw-port", type=int)
    parser.add_argument("--receive-buffer", type=int, help="SO_RCVBUF of job connections")
    parser.add_argument("--control-relay", help="the printer that answers the control ports")
    parser.add_argument("--tell-data", action="store_true")
    parser.add_argument("--tell-connections", action="store_true")
    options = parser.parse_args()

    ending = threading.Event()
    for stop_signal in [signal.SIGTERM, signal.SIGINT]:
        signal.signal(stop_signal, lambda *_: ending.set())
    printer = Printer(BEHAVIOURS[options.behaviour], options.tell_data, options.tell_connections)
    address, listeners, relay = bind_printer(options, printer.stopping)
    if relay:
        relay.start()
    for listener, raw in listeners:
        threading.Thread(target=printer.serve, args=(listener, raw), daemon=True).start()
    printer.say(address)
    while not ending.wait(POLL_STEP):
        pass
    printer.stopping.set()
    for thread in list(printer.threads):
        thread.join(LONGEST_HOLD)
    return 0


if __name__ == "__main__":
    sys.exit(main())
