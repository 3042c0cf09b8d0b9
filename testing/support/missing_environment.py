"""A script test that cannot have what it needs from the machine it runs on (root, a kind of
namespace, a program) does not run. Elsewhere it is skipped and says why: it ends with status 77,
which CTest counts as skipped. In CI (CI=true in the environment, as CI services set it) it fails
and says why: a CI machine that lacks what a test needs would otherwise pass the test without
running it.

A script test finds it in testing/support of the source tree, which it puts on its module path.
"""
import os

SKIPPED = 77  # the exit status CTest takes for a skipped test
FAILED = 1


def in_continuous_integration():
    """Whether the tests run in CI: CI=true in the environment."""
    return os.environ.get("CI") == "true"


def cannot_run_here(why):
    """Says why the test cannot run here; the test's exit status: failed in CI, else skipped."""
    if in_continuous_integration():
        print("This test cannot run on this machine, and CI (CI=true) runs every test: %s" % why)
        return FAILED
    print("skipped: %s" % why)
    return SKIPPED
