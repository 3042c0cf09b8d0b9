"""What another local user can do to the files that users of one machine may share: run as that
user (the tests start it as "nobody"), it cuts or overwrites every file it may write under the
folders it is given, or takes a name first, before the user it means to harm makes it.

  tampering_user.py truncate PLACE...       every file it may write there (a file, or the files
                                            under a folder), cut to 0 bytes
  tampering_user.py scramble PLACE...       every file it may write there, overwritten with
                                            random bytes of the file's length
  tampering_user.py file PATH MODE SIZE     a file of SIZE zero bytes at PATH, mode MODE (octal)
  tampering_user.py folder PATH MODE        a folder at PATH, mode MODE (octal)
  tampering_user.py link PATH TARGET        a symbolic link at PATH to TARGET
  tampering_user.py race PATH SECONDS       a folder at PATH made and removed again, over and
                                            over, for SECONDS at most or until it is ended;
                                            while another user holds the name, it waits for
                                            the name to be given up

It prints one line, "tampered N", with the number of files or names it changed or made, and ends
with 0; with 1 when it could change nothing at all, which is what the tests expect of a folder
kept from it; with 2 for a bad command line.
"""
import ctypes
import os
import random
import select
import sys
import time

CHUNK = 1 << 20  # bytes written at once
IN_MOVED_FROM = 0x40  # inotify: a name of the folder was moved away
IN_DELETE = 0x200     # inotify: a name of the folder was removed
LIBC = ctypes.CDLL(None, use_errno=True)


def files_in(places):
    """The paths of the files `places` name: a file itself, or every file under a folder."""
    for place in places:
        if not os.path.isdir(place):
            yield place
        for top, _, names in os.walk(place, onerror=lambda error: None):
            for name in names:
                yield os.path.join(top, name)


def writable_files(places):
    """Every regular file of `places` that this user may open for writing, as opened descriptors
    with their paths; what it may not enter or open is passed over."""
    for path in files_in(places):
        try:
            descriptor = os.open(path, os.O_RDWR | os.O_NOFOLLOW | os.O_NONBLOCK)
        except OSError:
            continue
        if os.path.isfile("/proc/self/fd/%d" % descriptor):
            yield descriptor, path
        else:
            os.close(descriptor)


def truncate(places):
    changed = 0
    for descriptor, _ in writable_files(places):
        try:
            os.ftruncate(descriptor, 0)
            changed += 1
        except OSError:
            pass
        os.close(descriptor)
    return changed


def scramble(places):
    generator = random.Random(42)
    changed = 0
    for descriptor, _ in writable_files(places):
        try:
            left = os.fstat(descriptor).st_size
            while left > 0:
                chunk = generator.randbytes(min(left, CHUNK))
                left -= os.write(descriptor, chunk)
            changed += 1
        except OSError:
            pass
        os.close(descriptor)
    return changed


def make_file(path, mode, size):
    descriptor = os.open(path, os.O_RDWR | os.O_CREAT | os.O_EXCL, 0)
    os.fchmod(descriptor, int(mode, 8))
    os.ftruncate(descriptor, int(size))
    os.close(descriptor)
    return 1


def make_folder(path, mode):
    os.mkdir(path)
    os.chmod(path, int(mode, 8))
    return 1


def make_link(path, target):
    os.symlink(target, path)
    return 1


def wait_until_given_up(path, deadline):
    """Waits until the name `path` is removed or moved away, or the deadline has passed, without
    looking again and again: a name that another user holds can be taken only once it is free."""
    watch = LIBC.inotify_init1(os.O_CLOEXEC)
    if watch < 0:
        return
    try:
        folder = os.fsencode(os.path.dirname(path) or ".")
        if LIBC.inotify_add_watch(watch, folder, IN_DELETE | IN_MOVED_FROM) >= 0 and \
                os.path.lexists(path):
            select.select([watch], [], [], max(0.0, deadline - time.monotonic()))
    finally:
        os.close(watch)


def race(path, seconds):
    """Makes and removes the folder `path` as fast as it can: a name that this user holds only now
    and then, taken and given up between another user's look at it and its making."""
    deadline = time.monotonic() + float(seconds)
    rounds = 0
    while time.monotonic() < deadline:
        try:
            os.mkdir(path, 0o777)
        except FileExistsError:
            wait_until_given_up(path, deadline)
            continue
        except OSError:
            continue
        try:
            os.rmdir(path)
            rounds += 1
        except OSError:
            pass
    return rounds


ACTIONS = {
    "truncate": (truncate, None),
    "scramble": (scramble, None),
    "file": (make_file, 3),
    "folder": (make_folder, 2),
    "link": (make_link, 2),
    "race": (race, 2),
}


def main(args):
    if not args or args[0] not in ACTIONS:
        print(__doc__, file=sys.stderr)
        return 2
    action, count = ACTIONS[args[0]]
    operands = args[1:]
    if (count is not None and len(operands) != count) or not operands:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        changed = action(operands) if count is None else action(*operands)
    except OSError as error:
        print("tampered 0: %s" % error)
        return 1
    print("tampered %d" % changed)
    return 0 if changed > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
