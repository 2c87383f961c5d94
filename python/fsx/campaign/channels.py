"""Channel files of a campaign: .npy, .csv and HDF5 datasets, one channel per column."""

import os
import re
from dataclasses import dataclass

import numpy as np


# file.h5:/group/data selects one dataset of an HDF5 file.
_DATASET = re.compile(r"^(.*\.(?:h5|hdf5|hdf)):(.+)$", re.IGNORECASE)


@dataclass(frozen=True)
class Channel:
    """One channel of a campaign: a file and, within it, a column or an HDF5 dataset.

    ``column`` selects a column of a 2-D array (samples along axis 0) or of a CSV file (None
    for a 1-D array); ``dataset`` names the dataset of an HDF5 file.
    """

    name: str
    path: str
    column: int = None
    dataset: str = None

    def load(self):
        """The channel's samples as a contiguous float64 array (read where the task runs)."""
        kind = _kind(self.path)
        if kind == "npy":
            array = np.load(self.path, mmap_mode="r")
        elif kind == "csv":
            array = _read_csv(self.path)
        else:
            import h5py

            with h5py.File(self.path, "r") as f:
                array = f[self.dataset][()]
        if self.column is not None:
            array = array[:, self.column]
        return np.ascontiguousarray(array, dtype=np.float64)


def _kind(path):
    ext = os.path.splitext(path)[1].lower()
    if ext == ".npy":
        return "npy"
    if ext in (".csv", ".txt"):
        return "csv"
    if ext in (".h5", ".hdf5", ".hdf"):
        return "hdf5"
    raise ValueError(f"{path}: not a channel file (.npy, .csv or an HDF5 .h5/.hdf5 file)")


def _read_csv(path):
    # A header line (any non-numeric first line) is skipped.
    with open(path) as f:
        first = f.readline()
    try:
        [float(v) for v in first.replace(";", ",").split(",") if v.strip()]
        skip = 0
    except ValueError:
        skip = 1
    array = np.loadtxt(path, delimiter=",", skiprows=skip, ndmin=2)
    return array[:, 0] if array.shape[1] == 1 else array


def _columns(path, array_shape, stem):
    if len(array_shape) == 1:
        return [Channel(stem, path)]
    if len(array_shape) == 2:
        return [Channel(f"{stem}[{k}]", path, column=k) for k in range(array_shape[1])]
    raise ValueError(f"{path}: a channel file holds a 1-D or 2-D array, not of shape {array_shape}")


def find_channels(paths):
    """Every channel of the given files, in order.

    A 1-D array is one channel; a 2-D array is one channel per column (samples along axis 0),
    named ``file[k]``. An HDF5 file gives every numeric 1-D or 2-D dataset in it, in name
    order (``file:/group/data``); ``file.h5:/group/data`` selects one dataset.
    """
    found = []
    for given in paths:
        selected = _DATASET.match(str(given))
        path, wanted = (selected.group(1), selected.group(2)) if selected else (str(given), None)
        stem = os.path.basename(path)
        kind = _kind(path)
        if kind == "npy":
            shape = np.load(path, mmap_mode="r").shape
            found += _columns(path, shape, stem)
        elif kind == "csv":
            found += _columns(path, _read_csv(path).shape, stem)
        else:
            found += _hdf5_channels(path, stem, "/" + wanted.lstrip("/") if wanted else None)
    if not found:
        raise ValueError("no channels in the given files")
    names = [c.name for c in found]
    if len(set(names)) != len(names):
        raise ValueError("two channels share a name: give files of different names")
    return found


def _hdf5_channels(path, stem, wanted):
    import h5py

    datasets = []
    with h5py.File(path, "r") as f:
        if wanted is not None:
            if wanted not in f or not isinstance(f[wanted], h5py.Dataset):
                raise ValueError(f"{path}: no dataset {wanted}")
            datasets.append((wanted, f[wanted].shape))
        else:
            def visit(name, item):
                if isinstance(item, h5py.Dataset) and item.dtype.kind in "fiu" and item.ndim in (1, 2):
                    datasets.append(("/" + name, item.shape))
            f.visititems(visit)
    channels = []
    for name, shape in sorted(datasets):
        if len(shape) == 1:
            channels.append(Channel(f"{stem}:{name}", path, dataset=name))
        else:
            channels += [Channel(f"{stem}:{name}[{k}]", path, column=k, dataset=name)
                         for k in range(shape[1])]
    return channels
