% The design helpers: frequency grids, refused inputs, and the fatigue damage spectrum of
% a sine against the closed-form transmissibility of the filters.

addpath (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), "matlab"), "-end");

% octaveFrequencies: fmin, fmax, perOctave -> count, last value.
grids = {1, 8, 1, 4, 8            % fmax on the grid is kept
         10, 2000, 6, 46, 10 * 2 ^ (45 / 6)
         100, 100, 3, 1, 100
         1, 1000, 3, 30, 2 ^ (29 / 3)     % fmax off the grid: the largest below it
         31.25, 1000, 1, 6, 1000};
for i = 1:rows (grids)
  [fmin, fmax, perOctave, count, last] = grids{i, :};
  fn = octaveFrequencies (fmin, fmax, perOctave);
  assert (size (fn), [count, 1]);
  assert (fn(1), fmin);
  assert (fn(end), last, 1e-12 * last);
  assert (log2 (fn / fmin), (0:count - 1)' / perOctave, 1e-12);
end

% Refused inputs: each call and the identifier it must raise.
refusals = {@() srsCoefficients (100, 10), "srsCoefficients:Args"
            @() srsCoefficients (100, 0.5, 1e-3), "srsCoefficients:Damping"
            @() srsCoefficients (100, [10, 0.4], 1e-3), "srsCoefficients:Damping"
            @() srsCoefficients (100, NaN, 1e-3), "srsCoefficients:Damping"
            @() srsCoefficients (100, 10, 0), "srsCoefficients:Step"
            @() srsCoefficients (100, 10, -1e-3), "srsCoefficients:Step"
            @() srsCoefficients (100, 10, [1e-3, 2e-3]), "srsCoefficients:Step"
            @() srsCoefficients (500, 10, 1e-3), "srsCoefficients:Frequency"
            @() srsCoefficients ([100, 600], 10, 1e-3), "srsCoefficients:Frequency"
            @() srsCoefficients (0, 10, 1e-3), "srsCoefficients:Frequency"
            @() srsCoefficients (NaN, 10, 1e-3), "srsCoefficients:Frequency"
            @() srsCoefficients ([10, 20, 30], [10, 20], 1e-3), "srsCoefficients:Size"
            @() srsCoefficients ([], 10, 1e-3), "srsCoefficients:Type"
            @() srsCoefficients (100 + 1i, 10, 1e-3), "srsCoefficients:Type"
            @() srsCoefficients ("a", 10, 1e-3), "srsCoefficients:Type"
            @() octaveFrequencies (10, 100), "octaveFrequencies:Args"
            @() octaveFrequencies (0, 100, 3), "octaveFrequencies:Range"
            @() octaveFrequencies (100, 10, 3), "octaveFrequencies:Range"
            @() octaveFrequencies (10, Inf, 3), "octaveFrequencies:Range"
            @() octaveFrequencies (10, 100, 0), "octaveFrequencies:Step"
            @() octaveFrequencies (10, 100, [3, 6]), "octaveFrequencies:Type"
            @() srsCoefficients (100, 10, 1e-3, "velocity"), "srsCoefficients:Response"
            @() srsCoefficients (100, 10, 1e-3, 3), "srsCoefficients:Response"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10), "fsx:Args"
            @() fatigueDamageSpectrum ([], 1e-3, 100, 10, 5), "fsx:Empty"
            @() fatigueDamageSpectrum (complex (1:10, 1), 1e-3, 100, 10, 5), "fsx:Type"
            @() fatigueDamageSpectrum ({1, 2}, 1e-3, 100, 10, 5), "fsx:Type"
            @() fatigueDamageSpectrum ([1 NaN 3], 1e-3, 100, 10, 5), "fsx:NaN"
            @() fatigueDamageSpectrum ([1 2; 3 -Inf], 1e-3, 100, 10, 5), "fsx:NaN"
            @() fatigueDamageSpectrum (1:10, 0, 100, 10, 5), "fsx:Step"
            @() fatigueDamageSpectrum (1:10, [1e-3 1e-3], 100, 10, 5), "fsx:Step"
            @() fatigueDamageSpectrum (1:10, 1e-3, [], 10, 5), "fsx:Empty"
            @() fatigueDamageSpectrum (1:10, 1e-3, 500, 10, 5), "fsx:Frequency"
            @() fatigueDamageSpectrum (1:10, 1e-3, [100 -1], 10, 5), "fsx:Frequency"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 0.5, 5), "fsx:Damping"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, NaN, 5), "fsx:Damping"
            @() fatigueDamageSpectrum (1:10, 1e-3, [10 20 30], [10 20], 5), "fsx:Size"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, NaN), "fsx:Exponent"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, [3 4]), "fsx:Exponent"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, 5, "Response", "velocity"), "fsx:Option"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, 5, "Gate", -1), "fsx:Option"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, 5, "Window", 1), "fsx:Option"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, 5, "Curve", struct ("m", 5, "C", 1e12)), "fsx:Option"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, [], "Curve", struct ("C", 1e12)), "fsx:Curve"
            @() fatigueDamageSpectrum (1:10, 1e-3, 100, 10, 5, "Gate"), "fsx:Option"};
for i = 1:rows (refusals)
  [call, id] = refusals{i, :};
  try
    call ();
  catch err
    if (! strcmp (err.identifier, id))
      error ("fsxtest:identifier", "%s: expected %s, got %s (%s)", func2str (call), id,
             err.identifier, err.message);
    end
    continue;
  end
  error ("fsxtest:noError", "%s did not fail; expected %s", func2str (call), id);
end

% The coefficients keep the shape of fn.
[a1, a2, b0, b1, b2] = srsCoefficients ([10, 20; 30, 40], [5, 6; 7, 8], 1e-3);
assert (size (a1), [2, 2]);
assert (size (b2), [2, 2]);

% Fatigue damage spectrum of a sine of amplitude A at f0, faded in over a second so that
% the filters start no free vibration. Each response is a sine at f0 of amplitude
% A*T(f0/fn)*w(t), T the absolute transmissibility, so its damage is
% f0 * integral of (A*T*w)^b dt.
dt = 1e-4;
f0 = 100;
A = 2;
b = 5;
Q = 10;
t = (0:round (20 / dt) - 1)' * dt;
w = 0.5 - 0.5 * cos (pi * min (1, t));
y = A * sin (2 * pi * f0 * t) .* w;
fn = [25, 50; 200, 400; 1000, 2000];
[damage, ers] = fatigueDamageSpectrum (y, dt, fn, Q, b);
r = f0 ./ fn(:);
zeta = 1 / (2 * Q);
transmissibility = sqrt ((1 + (2 * zeta * r) .^ 2) ./ ((1 - r .^ 2) .^ 2 + (2 * zeta * r) .^ 2));
expected = f0 * sum (w .^ b) * dt * (A * transmissibility) .^ b;
assert (size (damage), [numel(fn), 1]);     % one row per frequency, in storage order
assert (damage, expected, 5e-3 * expected);
% The largest response is the steady amplitude, to the sampling of its crest.
assert (ers, A * transmissibility, 2e-3 * A * transmissibility);
% Miner's damage on a curve of slope b and constant C is the plain sum over C.
curve = struct ("m", b, "C", 1e7);
assert (fatigueDamageSpectrum (y, dt, fn, Q, [], "Curve", curve), damage / 1e7, 1e-12 * damage / 1e7);

% A row signal gives what its column gives.
assert (fatigueDamageSpectrum (y', dt, fn, Q, b), damage);
