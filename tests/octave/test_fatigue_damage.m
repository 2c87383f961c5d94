% fatigueDamage and equivalentLoad as a user calls them: worked damage sums on one- and
% two-slope curves, the mean-stress corrections, channels in a cell.

y = [-2 1 -3 5 -1 3 -4 4 -2];
c = countCycles (y);
n = c(:, 1); Sa = c(:, 2) / 2; Sm = c(:, 3);   % amplitudes 1.5 2 2 4 4.5 4 3
assert (fatigueDamage (c, struct ("m", 3, "C", 1)), 136.75);
assert (fatigueDamage (c, struct ("m", 3, "Sref", 2, "Nref", 1000)), 136.75 / 8000, eps);
assert (fatigueDamage (c, struct ("m", 3, "C", 8), "Quantity", "range"), 136.75, 1e-12);

% Two slopes: below Sknee = 3.5 the slope is m2 (default 2m - 1 = 5) through the knee point.
C = 1e6;
low = Sa < 3.5;
N = C ./ Sa .^ 3;
N(low) = (C / 3.5 ^ 3) * (3.5 ./ Sa(low)) .^ 5;
assert (fatigueDamage (c, struct ("m", 3, "C", C, "Sknee", 3.5)), sum (n ./ N), 1e-15);
N(low) = (C / 3.5 ^ 3) * (3.5 ./ Sa(low)) .^ 9;
assert (fatigueDamage (c, struct ("m", 3, "C", C, "Sknee", 3.5, "m2", 9)), sum (n ./ N), 1e-15);
assert (fatigueDamage (c, struct ("m", 3, "C", C, "Sknee", 3.5, "m2", Inf)), ...
        sum (n(!low) .* Sa(!low) .^ 3) / C, 1e-15);

% Mean stress: each correction's equivalent amplitude on the plain curve.
curve = struct ("m", 4, "C", 1e8);
damage = @(Sar) sum (n .* Sar .^ 4) / 1e8;
assert (fatigueDamage (c, curve, "MeanStress", "none"), damage (Sa), 1e-15);
assert (fatigueDamage (c, curve, "MeanStress", "goodman", "Su", 20), ...
        damage (Sa ./ (1 - Sm / 20)), 1e-14);
assert (fatigueDamage (c, curve, "MeanStress", "Gerber", "Su", 20), ...
        damage (Sa ./ (1 - (Sm / 20) .^ 2)), 1e-14);
assert (fatigueDamage (c, curve, "MeanStress", "swt"), damage (sqrt ((Sm + Sa) .* Sa)), 1e-14);
assert (fatigueDamage (c, curve, "MeanStress", "walker", "gamma", 0.5), ...
        fatigueDamage (c, curve, "MeanStress", "swt"), 1e-14);
assert (fatigueDamage (c, curve, "MeanStress", "walker", "gamma", 1), damage (Sa), 1e-14);

% Channels in a cell: a 1-by-k row, each channel as if alone.
rand ("seed", 5);
Y = randn (2000, 3) + [6 8 10];   % no fully compressive cycle: SWT has meaning for all
cells = countCycles (Y);
D = fatigueDamage (cells, curve, "MeanStress", "swt");
assert (size (D), [1 3]);
for k = 1:3
  assert (D(k), fatigueDamage (cells{k}, curve, "MeanStress", "swt"));
end
assert (size (fatigueDamage ({}, curve)), [1 0]);
assert (fatigueDamage (zeros (0, 7), curve), 0);

% The equivalent amplitude does the same damage in Neq cycles.
assert (equivalentLoad (c, 3, 4), (136.75 / 4) ^ (1 / 3), 1e-14);
S = equivalentLoad (cells, 5, 1e6);
assert (size (S), [1 3]);
for k = 1:3
  same = fatigueDamage ([1e6 2 * S(k) 0 0 0 0 0], struct ("m", 5, "C", 1e9));
  assert (same, fatigueDamage (cells{k}, struct ("m", 5, "C", 1e9)), 1e-12 * same);
end
