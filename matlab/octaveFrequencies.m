function fn = octaveFrequencies(fmin, fmax, perOctave)
%OCTAVEFREQUENCIES  Frequencies spaced in fractions of an octave.
%   fn = octaveFrequencies(fmin, fmax, perOctave) returns the column
%   fn = fmin * 2.^((0:K)' / perOctave), every frequency from fmin up to fmax,
%   perOctave of them in each octave (a doubling of frequency). fmax is included
%   when it lies on the grid (within rounding); otherwise the last frequency is the
%   largest one below it.
%
%   Inputs
%     fmin       first frequency in Hz, a positive finite scalar
%     fmax       last frequency in Hz, a finite scalar not below fmin
%     perOctave  frequencies per octave, a positive finite scalar: 3 gives
%                1/3-octave spacing, 6 gives 1/6-octave spacing, 12 and 24 finer
%
%   Output
%     fn         column of frequencies in Hz, K+1 rows, fn(1) = fmin
%
%   Errors (identifier: message)
%     octaveFrequencies:Args   Expected 3 inputs: fmin, fmax, perOctave.
%     octaveFrequencies:Type   fmin, fmax and perOctave must be real numeric scalars.
%     octaveFrequencies:Range  fmin must be positive and fmax finite and not below fmin.
%     octaveFrequencies:Step   perOctave must be a positive, finite number.
%
%   Example
%     fn = octaveFrequencies(10, 2000, 6);   % 1/6-octave, 10 Hz to 2 kHz: 46 frequencies
%
%   See also srsCoefficients, quenset_linux, fatigueDamageSpectrum.

if nargin ~= 3
    error('octaveFrequencies:Args', 'Expected 3 inputs: fmin, fmax, perOctave.');
end
if ~isRealScalar(fmin) || ~isRealScalar(fmax) || ~isRealScalar(perOctave)
    error('octaveFrequencies:Type', 'fmin, fmax and perOctave must be real numeric scalars.');
end
fmin = double(fmin);
fmax = double(fmax);
perOctave = double(perOctave);
if ~(fmin > 0) || ~isfinite(fmin) || ~isfinite(fmax) || ~(fmax >= fmin)
    error('octaveFrequencies:Range', 'fmin must be positive and fmax finite and not below fmin.');
end
if ~(perOctave > 0) || ~isfinite(perOctave)
    error('octaveFrequencies:Step', 'perOctave must be a positive, finite number.');
end

% The slack keeps fmax on the grid when log2 rounds just below a whole step.
steps = floor(perOctave * log2(fmax / fmin) + 1e-9);
fn = fmin * 2 .^ ((0:steps)' / perOctave);
end

function ok = isRealScalar(x)
ok = isnumeric(x) && isreal(x) && isscalar(x);
end
