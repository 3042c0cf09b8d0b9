"""The hostile printer's control ports, relayed to another printer (the test printer on an address
of its own), so that a client's status checks and administration requests of the hostile printer
are answered as that printer answers them: datagrams to UDP 47545 and streams to TCP 9007.

Every wait is bounded by POLL_STEP, so that the relay notices its stop.
"""
import select
import socket
import threading

CONTROL_DATAGRAM_PORT = 47545
CONTROL_STREAM_PORT = 9007
DATAGRAM_SIZE = 65536
STREAM_CHUNK = 65536
POLL_STEP = 0.2  # seconds


class ControlRelay:
    def __init__(self, host, target, stopping):
        """Binds the control ports on `host`; requests go to the printer at `target`."""
        self.target = target
        self.stopping = stopping
        self.datagrams = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.datagrams.bind((host, CONTROL_DATAGRAM_PORT))
        self.streams = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.streams.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.streams.bind((host, CONTROL_STREAM_PORT))
        self.streams.listen()

    def start(self):
        for serve in [self._relay_datagrams, self._accept_streams]:
            threading.Thread(target=serve, daemon=True).start()

    def _relay_datagrams(self):
        """Each client gets a socket of its own towards the target; the target's answers go back
        to the client from the control port."""
        towards = {}  # client address -> socket connected to the target
        back = {}     # that socket's descriptor -> client address
        poller = select.poll()
        poller.register(self.datagrams, select.POLLIN)
        while not self.stopping.is_set():
            for descriptor, _ in poller.poll(POLL_STEP * 1000):
                if descriptor == self.datagrams.fileno():
                    message, client = self.datagrams.recvfrom(DATAGRAM_SIZE)
                    if client not in towards:
                        relay = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        relay.connect((self.target, CONTROL_DATAGRAM_PORT))
                        towards[client] = relay
                        back[relay.fileno()] = (relay, client)
                        poller.register(relay, select.POLLIN)
                    send_quietly(towards[client], message)
                else:
                    relay, client = back[descriptor]
                    try:
                        self.datagrams.sendto(relay.recv(DATAGRAM_SIZE), client)
                    except OSError:
                        pass  # nothing listens at the target, or the client went

    def _accept_streams(self):
        self.streams.settimeout(POLL_STEP)
        while not self.stopping.is_set():
            try:
                client, _ = self.streams.accept()
            except socket.timeout:
                continue
            threading.Thread(target=self._pump, args=(client,), daemon=True).start()

    def _pump(self, client):
        """Copies both ways until either side closes."""
        with client:
            try:
                target = socket.create_connection((self.target, CONTROL_STREAM_PORT), POLL_STEP)
            except OSError:
                return
            with target:
                ends = {client.fileno(): (client, target), target.fileno(): (target, client)}
                poller = select.poll()
                for end in [client, target]:
                    poller.register(end, select.POLLIN)
                while not self.stopping.is_set():
                    for descriptor, _ in poller.poll(POLL_STEP * 1000):
                        source, sink = ends[descriptor]
                        try:
                            chunk = source.recv(STREAM_CHUNK)
                            if not chunk:
                                return
                            sink.sendall(chunk)
                        except OSError:
                            return


def send_quietly(relay, message):
    try:
        relay.send(message)
    except OSError:
        pass  # the target's port refused an earlier datagram
