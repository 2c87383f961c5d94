"""Frequency grids for response and damage spectra."""

import math

import numpy as np


def octave_frequencies(fmin, fmax, per_octave):
    """Frequencies from ``fmin`` up to ``fmax``, ``per_octave`` of them in each octave.

    fn[k] = fmin * 2**(k / per_octave) for k = 0, 1, ...; ``fmax`` is included when it lies on
    the grid (within rounding), otherwise the last frequency is the largest one below it.
    The same rule as the toolbox's ``octaveFrequencies``.

    Parameters
    ----------
    fmin : positive finite float, the first frequency in Hz.
    fmax : finite float not below ``fmin``.
    per_octave : positive finite float: 3 gives 1/3-octave spacing, 6 gives 1/6-octave.

    Example
    -------
    >>> fn = octave_frequencies(10, 2000, 6)     # 1/6-octave from 10 Hz to 2 kHz
    >>> len(fn), fn[0], round(float(fn[6]), 12)
    (46, 10.0, 20.0)
    """
    values = {}
    for name, value in (("fmin", fmin), ("fmax", fmax), ("per_octave", per_octave)):
        if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer, np.floating)):
            raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
        values[name] = float(value)
    fmin, fmax, per_octave = values["fmin"], values["fmax"], values["per_octave"]
    if not (fmin > 0 and math.isfinite(fmin)):
        raise ValueError(f"fmin must be positive and finite, not {fmin}")
    if not (math.isfinite(fmax) and fmax >= fmin):
        raise ValueError(f"fmax must be finite and not below fmin, not {fmax}")
    if not (per_octave > 0 and math.isfinite(per_octave)):
        raise ValueError(f"per_octave must be positive and finite, not {per_octave}")
    # The slack keeps fmax on the grid when log2 rounds just below a whole step.
    steps = math.floor(per_octave * math.log2(fmax / fmin) + 1e-9)
    return fmin * 2.0 ** (np.arange(steps + 1) / per_octave)
