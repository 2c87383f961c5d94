"""Shared helpers of the package's tests.

The tests import ``fsx`` from the build tree (``make test-python`` puts
``build/native/python`` first on PYTHONPATH) or from an installed package.
"""

import os
from pathlib import Path

import pytest

STRICT = os.environ.get("CI") == "true"


def require(condition, what):
    """Skip when something a test needs is missing; under CI=true, fail instead."""
    if condition:
        return
    if STRICT:
        pytest.fail(f"{what} (CI=true: a missing prerequisite is a failure)")
    pytest.skip(what)


def build_tree():
    """The native build tree the tests were pointed at, or the one beside the package."""
    given = os.environ.get("FSX_NATIVE_TREE")
    if given:
        return Path(given)
    import fsx

    return Path(fsx.__file__).resolve().parent.parent.parent


def assert_same_result(got, expected):
    """Two result dataclasses hold the same fields, arrays equal bit for bit."""
    import dataclasses

    import numpy as np

    assert type(got) is type(expected)
    for f in dataclasses.fields(expected):
        a, b = getattr(got, f.name), getattr(expected, f.name)
        if isinstance(b, np.ndarray):
            assert a.dtype == b.dtype and a.shape == b.shape, f.name
            assert a.tobytes() == b.tobytes(), f.name
        else:
            assert a == b or (a != a and b != b), f.name
