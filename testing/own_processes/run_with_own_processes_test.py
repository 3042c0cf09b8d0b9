#!/usr/bin/python3
"""testing/own_processes/run-with-own-processes: what a test program run through it sees, what it
leaves behind, and what it says where no namespace can be made.

A copy of sleep named stratoline-host plays an image-editing host that a person has open. Where
no namespace can be made is played by an unshare that refuses every one, inside a process
namespace of the test's own, so that no host of the machine is in the way but the test's."""
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

LAUNCHER = pathlib.Path(__file__).resolve().parent / "run-with-own-processes"
UNSHARE = shutil.which("unshare")
NOBODY = 65534
# What the program inside reports: the names of the executables it sees, the files of /tmp, those
# of /dev/shm once it has made one there, and whether it can listen and connect on the loopback
# interface.
SHARED_MADE_INSIDE = "own-processes-registry"
LOOK_AROUND = r"""
import os, socket, sys
SHARED_MADE_INSIDE = "%s"
names = set()
for entry in os.listdir("/proc"):
    if entry.isdigit():
        try:
            names.add(os.path.basename(os.readlink(f"/proc/{entry}/exe")))
        except OSError:
            pass
server = socket.create_server(("127.0.0.1", 0))
client = socket.create_connection(server.getsockname(), timeout=5)
print(" ".join(sorted(names)))
print(" ".join(sorted(os.listdir("/tmp"))))
open("/dev/shm/" + SHARED_MADE_INSIDE, "w").close()
print(" ".join(sorted(os.listdir("/dev/shm"))))
print(os.getuid())
""" % SHARED_MADE_INSIDE


def processes_with(marker):
    """The processes of the machine whose command line holds `marker` (passed to them in the
    environment, so that only the process named after it holds it)."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            if entry.isdigit() and marker in pathlib.Path(f"/proc/{entry}/cmdline").read_bytes():
                found.append(int(entry))
        except OSError:
            pass
    return found


def entries_of_tmp(*paths):
    """The entries of /tmp that hold any of `paths`."""
    tmp = pathlib.Path("/tmp")
    return {path.resolve().relative_to(tmp).parts[0] for path in paths
            if path.resolve().is_relative_to(tmp) and path.resolve() != tmp}


class OwnProcesses(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)
        os.chmod(self.folder, 0o755)
        host = self.folder / "stratoline-host"
        shutil.copy("/bin/sleep", host)
        self.host = subprocess.Popen([host, "600"])
        self.addCleanup(self.host.wait)
        self.addCleanup(self.host.kill)
        self.outside_file = tempfile.NamedTemporaryFile(dir="/tmp", prefix="own-processes-")
        self.addCleanup(self.outside_file.close)
        self.outside_shared = tempfile.NamedTemporaryFile(dir="/dev/shm", prefix="own-processes-")
        self.addCleanup(self.outside_shared.close)

    def run_launcher(self, *command, environment=None, user=None):
        prefix = []
        if user is not None:
            prefix = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"]
        return subprocess.run([*prefix, LAUNCHER, *command], capture_output=True, text=True,
                              env=environment, timeout=60, cwd=self.folder)

    def run_without_namespaces(self, *command, host_runs):
        """Runs the launcher where unshare refuses every namespace, beside a host when
        `host_runs`, in a process namespace of the test's own."""
        refusing = self.folder / "bin"
        refusing.mkdir(exist_ok=True)
        (refusing / "unshare").write_text(
            "#!/bin/sh\necho 'unshare: unshare failed: Operation not permitted' >&2\nexit 1\n")
        (refusing / "unshare").chmod(0o755)
        # The host is waited for until it runs as itself, then the launcher takes its place.
        script = ('if [ -n "$HOST" ]; then "$HOST" 600 & '
                  'until [ "$(readlink /proc/$!/exe)" = "$HOST" ]; do sleep 0.01; done; fi; '
                  f'PATH={refusing}:$PATH exec "$@"')
        own = ["--map-root-user"] if os.getuid() != 0 else []
        environment = dict(os.environ, HOST=str(self.folder / "stratoline-host") if host_runs else "")
        return subprocess.run(
            [UNSHARE, *own, "--pid", "--fork", "--kill-child", "--mount-proc", "bash", "-c", script,
             "bash", LAUNCHER, *command], capture_output=True, text=True, env=environment,
            timeout=60, cwd=self.folder)

    def test_sees_only_its_own_processes_and_files(self):
        users = [None]
        if os.getuid() == 0:
            users.append(NOBODY)  # a user without privileges, in a user namespace of its own
        for user in users:
            with self.subTest(user=user):
                run = self.run_launcher("/usr/bin/python3", "-c", LOOK_AROUND, user=user)
                self.assertEqual(run.returncode, 0, run.stderr)
                names, files, shared, uid = run.stdout.splitlines()
                self.assertNotIn("stratoline-host", names.split())
                self.assertEqual(files.split(), sorted(entries_of_tmp(LAUNCHER, self.folder)))
                self.assertEqual(shared, SHARED_MADE_INSIDE)
                self.assertFalse(pathlib.Path("/dev/shm", SHARED_MADE_INSIDE).exists())
                self.assertEqual(uid, "0")  # root inside, which unshare --map-root-user gives
                self.assertEqual(run.stderr, "")

    def test_a_program_built_under_tmp_runs_beside_its_files_only(self):
        tree = pathlib.Path(tempfile.mkdtemp(dir="/tmp", prefix="own-processes-tree-"))
        self.addCleanup(shutil.rmtree, tree)
        os.chmod(tree, 0o755)
        (tree / "build").mkdir()
        program = tree / "build" / "look"
        program.write_text(f"#!/bin/sh\nls /tmp; cat {tree}/fixture\n")
        program.chmod(0o755)
        (tree / "fixture").write_text("fixture\n")
        run = subprocess.run([LAUNCHER, program], capture_output=True, text=True, timeout=60,
                             cwd="/")
        self.assertEqual(run.returncode, 0, run.stderr)
        kept = sorted(entries_of_tmp(LAUNCHER, tree))
        self.assertEqual(run.stdout, "".join(f"{entry}\n" for entry in kept) + "fixture\n")
        self.assertNotIn(pathlib.Path(self.outside_file.name).name, run.stdout)

    def test_a_tmpdir_under_tmp_is_there_empty_and_stays_inside(self):
        tmpdir = pathlib.Path(f"/tmp/own-processes-tmpdir-{os.getpid()}/inner")
        look = 'test -d "$TMPDIR" && : >"$TMPDIR/made" && ls -A "$TMPDIR"'
        run = self.run_launcher("sh", "-c", look, environment=dict(os.environ, TMPDIR=str(tmpdir)))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, "made\n")
        self.assertFalse(tmpdir.parent.exists())

    def test_passes_the_programs_exit_status_on(self):
        self.assertEqual(self.run_launcher("sh", "-c", "exit 7").returncode, 7)

    def test_ends_the_processes_that_the_program_left_running(self):
        marker = f"own-processes-left-{os.getpid()}"
        run = self.run_launcher("bash", "-c", "setsid bash -c 'exec -a \"$MARKER\" sleep 600' &",
                                environment=dict(os.environ, MARKER=marker))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(processes_with(marker.encode()), [])

    def test_a_killed_run_ends_every_process_it_started(self):
        marker = f"own-processes-killed-{os.getpid()}"
        launcher = subprocess.Popen(
            [LAUNCHER, "bash", "-c", '(exec -a "$MARKER" sleep 600) & sleep 600'],
            env=dict(os.environ, MARKER=marker))
        deadline = time.monotonic() + 10
        while not processes_with(marker.encode()) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(processes_with(marker.encode()), "the program did not start")
        launcher.send_signal(signal.SIGKILL)  # as CTest ends a test past its time-out
        launcher.wait()
        deadline = time.monotonic() + 10
        while processes_with(marker.encode()) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(processes_with(marker.encode()), [])

    def test_without_namespaces_a_running_host_stops_the_run_at_once_with_its_name(self):
        started = time.monotonic()
        run = self.run_without_namespaces("sh", "-c", "echo ran", host_runs=True)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertEqual(run.stdout, "")
        self.assertIn("no process namespace of its own", run.stderr)
        self.assertRegex(run.stderr, rf"process [0-9]+ \({self.folder}/stratoline-host\)")
        self.assertLess(time.monotonic() - started, 10)

    def test_without_namespaces_the_program_runs_when_no_host_is_in_the_way(self):
        run = self.run_without_namespaces("sh", "-c", "echo ran", host_runs=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, "ran\n")
        self.assertIn("it sees every process of the machine", run.stderr)

    def test_without_namespaces_a_program_may_list_its_tests_beside_a_host(self):
        run = self.run_without_namespaces("echo", "--gtest_list_tests", host_runs=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, "--gtest_list_tests\n")

if __name__ == "__main__":
    sys.exit(unittest.main())
