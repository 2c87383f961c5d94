"""The worked example of every public function's docstring holds."""

import doctest
import importlib

import pytest

import fsx

MODULES = ["fsx.tables", "fsx.frequencies", "fsx.cycles"]


@pytest.mark.parametrize("name", MODULES)
def test_docstring_examples(name):
    result = doctest.testmod(importlib.import_module(name), optionflags=doctest.NORMALIZE_WHITESPACE)
    assert result.attempted > 0 and result.failed == 0


def test_every_public_function_shows_an_example():
    for name in fsx.__all__:
        obj = getattr(fsx, name)
        if callable(obj) and not isinstance(obj, type):
            assert ">>>" in (obj.__doc__ or ""), name
