"""What each hostile printer does, by name: where in a job's connection it stops behaving as a
line printer daemon (RFC 1179) or a raw printer should, and what it does instead.

A job connection goes through these steps, in order. LPR: the connection is accepted, then each
command (and the control file) arrives and is answered, then the data file runs until the client's
end of sending, which the daemon answers too. Raw: the connection is accepted, then the data runs
until the client's end of sending; nothing is answered.
"""
from dataclasses import dataclass, field

ACCEPT = "accept"                              # before anything is read
RECEIVE_JOB = "receive-job"                    # LPR: the receive-job command has been read
CONTROL_ANNOUNCEMENT = "control-announcement"  # LPR: the control file's announcement, read
CONTROL_FILE = "control-file"                  # LPR: the control file and its zero byte, read
DATA_ANNOUNCEMENT = "data-announcement"        # LPR: the data file's announcement, read
DATA = "data"                                  # the first bytes of the data have been read
DATA_END = "data-end"                          # the data has been read to its end

# What the printer does at a step in place of going on as it should. At an LPR step that is
# answered, the action takes the answer's place.
REFUSE = "refuse"          # LPR: answers 0x01 instead of 0x00, then goes on
RESET = "reset"            # ends the connection with a reset
HALF_CLOSE = "half-close"  # shuts its sending side, then reads nothing and holds the connection
SHUT_READ = "shut-read"    # shuts its reading side, then reads nothing and holds the connection
CLOSE = "close"            # ends the connection as it stands (the system resets it once bytes
                           # arrive that it will never read)
SILENT = "silent"          # neither reads nor answers any more; holds the connection
STOP = "stop"              # stops its own process (SIGSTOP) until SIGCONT resumes it, then goes on

REFUSAL = b"\x01"


@dataclass(frozen=True)
class Behaviour:
    at: dict = field(default_factory=dict)  # step -> action
    early: bytes = b""     # sent as soon as the connection is accepted, before any action
    trickle: bool = False  # reads the data a few bytes at a time, with pauses between


EVERY_COMMAND = [RECEIVE_JOB, CONTROL_ANNOUNCEMENT, CONTROL_FILE, DATA_ANNOUNCEMENT]

BEHAVIOURS = {
    "obliging": Behaviour(),
    "refuses-every-command": Behaviour({step: REFUSE for step in EVERY_COMMAND}),
    "refuses-receive-job": Behaviour({RECEIVE_JOB: REFUSE}),
    "refuses-control-announcement": Behaviour({CONTROL_ANNOUNCEMENT: REFUSE}),
    "refuses-control-file": Behaviour({CONTROL_FILE: REFUSE}),
    "refuses-data-announcement": Behaviour({DATA_ANNOUNCEMENT: REFUSE}),
    "refuses-data-file": Behaviour({DATA_END: REFUSE}),
    # Five zero bytes, as many as the whole exchange asks for, sent at once; then nothing read.
    "answers-early": Behaviour({ACCEPT: SILENT}, early=b"\0" * 5),
    "accepts-and-never-answers": Behaviour({ACCEPT: SILENT}),
    "half-closes-at-data": Behaviour({DATA: HALF_CLOSE}),
    "never-reads-data": Behaviour({DATA: SILENT}),
    "shuts-reading-at-accept": Behaviour({ACCEPT: SHUT_READ}),
    "closes-mid-data": Behaviour({DATA: CLOSE}),
    "trickles": Behaviour(trickle=True),
    "stops-at-data": Behaviour({DATA: STOP}),
    "resets-at-accept": Behaviour({ACCEPT: RESET}),
    "resets-after-receive-job": Behaviour({RECEIVE_JOB: RESET}),
    "resets-after-control-file": Behaviour({CONTROL_FILE: RESET}),
    "resets-after-data-announcement": Behaviour({DATA_ANNOUNCEMENT: RESET}),
    "resets-mid-data": Behaviour({DATA: RESET}),
    "resets-after-data": Behaviour({DATA_END: RESET}),
}
