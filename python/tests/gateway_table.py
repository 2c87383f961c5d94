"""Reader of the shared gateway table files the native tree writes (fsx_gateway_table).

Layout: a magic line, the entry count, then per entry three strings (function, label,
error) and its output records (rows, columns, elements, the count of stored values, the
values). Integers are unsigned 64-bit, doubles binary64, both little-endian; a record's
trailing all-zero elements are not stored.
"""

import struct
from dataclasses import dataclass

import numpy as np

MAGIC = b"fsx gateway table 1\n"


@dataclass
class Record:
    rows: int
    columns: int
    elements: int
    values: np.ndarray  # the stored leading values

    def full(self):
        """All ``elements`` values, the dropped zeros restored."""
        out = np.zeros(self.elements)
        out[: self.values.size] = self.values
        return out


@dataclass
class Entry:
    function: str
    label: str
    error: str
    outputs: list


def read_table(path):
    data = memoryview(open(path, "rb").read())
    if bytes(data[: len(MAGIC)]) != MAGIC:
        raise ValueError(f"{path} is not a table file")
    at = len(MAGIC)

    def count():
        nonlocal at
        (value,) = struct.unpack_from("<Q", data, at)
        at += 8
        return value

    def text():
        nonlocal at
        size = count()
        value = bytes(data[at : at + size]).decode()
        at += size
        return value

    entries = []
    for _ in range(count()):
        function, label, error = text(), text(), text()
        outputs = []
        for _ in range(count()):
            rows, columns, elements, stored = count(), count(), count(), count()
            values = np.frombuffer(data, dtype="<f8", count=stored, offset=at).copy()
            at += 8 * stored
            outputs.append(Record(rows, columns, elements, values))
        entries.append(Entry(function, label, error, outputs))
    if at != len(data):
        raise ValueError(f"{path} goes on after its last entry")
    return entries


def stored_bits(values):
    """The values as their bit patterns, trailing all-zero elements dropped (as stored)."""
    bits = np.ascontiguousarray(values, dtype=np.float64).view(np.uint64)
    nonzero = np.flatnonzero(bits)
    return bits[: nonzero[-1] + 1 if nonzero.size else 0]
