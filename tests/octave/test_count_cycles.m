% countCycles as a user calls it: the worked record, its options, channels as columns, the
% input classes it converts, and the same records as corvane and pellator.

y = [-2 1 -3 5 -1 3 -4 4 -2];
% count, range, mean, from, to, start, end
expected = [0.5 3 -0.5 -2  1 1 2
            0.5 4 -1    1 -3 2 3
            1   4  1   -1  3 5 6
            0.5 8  1   -3  5 3 4
            0.5 9  0.5  5 -4 4 7
            0.5 8  0   -4  4 7 8
            0.5 6  1    4 -2 8 9];
assert (countCycles (y), expected);
assert (countCycles (y'), expected);              % a column is the same channel
assert (countCycles (y, "residue", "HALF"), expected);  % names and values ignore case
none = countCycles (y, "Residue", "none");
assert (none, expected(expected(:, 1) == 1, :));  % full cycles only
repeat = countCycles (y, "Residue", "repeat");    % a repeated block: all cycles closed
assert (all (repeat(:, 1) == 1));
assert (ismember (none, repeat, "rows"));
assert (sort (repeat(:, 2))', [3 4 7 9]);         % every turning point in one loop or another
pairs = countCycles (y, "Method", "rangepair");
assert (pairs(:, 1:5), [1 3 -0.5 -2 1; 1 4 1 -1 3; 1 8 1 -3 5; 1 6 1 4 -2]);
assert (countCycles (y, "SampleRate", 4)(:, 6:7), (expected(:, 6:7) - 1) / 4);
assert (size (countCycles (5)), [0 7]);
assert (size (countCycles ([1 1 1])), [0 7]);

% Gate: reversals with a range below it go before counting; 0 keeps all.
wiggle = [0 1 0.8 1.1 -1 0.2 0.1 2];
assert (countCycles (wiggle, "Gate", 0), countCycles (wiggle));
gated = countCycles (wiggle, "Gate", 0.5);
assert (all (gated(:, 2) >= 0.5));
assert (rows (gated) < rows (countCycles (wiggle)));

% NaN "omit": the samples are skipped, places still refer to the record.
withNaN = countCycles ([y(1:3) NaN y(4:end)], "NaN", "omit");
assert (withNaN(:, 1:5), expected(:, 1:5));
assert (withNaN(:, 6:7), expected(:, 6:7) + (expected(:, 6:7) >= 4));

% Channels as columns: a 1-by-k cell; each channel as if counted alone.
rand ("seed", 7); randn ("seed", 7);
Y = [randn(500, 1), round(8 * randn (500, 1)), cumsum(randn (500, 1))];
C = countCycles (Y, "Method", "rangepair");
assert (iscell (C) && isequal (size (C), [1 3]));
for k = 1:3
  assert (C{k}, countCycles (Y(:, k), "Method", "rangepair"));
end

% Integer classes and single are converted exactly.
q = round (100 * randn (1, 300));
assert (countCycles (int16 (q)), countCycles (q));
assert (countCycles (single (q / 8)), countCycles (q / 8));
assert (countCycles (int64 (q)), countCycles (q));

% On records exact in single precision: the same records, in the same order, as corvane
% (rainflow) and pellator (range pair); with m = b and C = 1 the same damage sum.
b = 3.5;
for seed = 1:5
  rand ("seed", seed);
  s = round (1000 * (rand (1, 4000) - 0.5)) / 4;
  rf = countCycles (s);
  out = call_outputs (@corvane, 13, s, 1, b);
  n = out{13};
  assert (rows (rf), n);
  assert (rf(:, 2) / 2, out{11}(1:n));
  assert (rf(:, 1), out{12}(1:n));
  D = fatigueDamage (rf, struct ("m", b, "C", 1));
  assert (D, out{10}, 8 * eps (out{10}));
  rp = countCycles (s, "Method", "rangepair");
  out = call_outputs (@pellator, 14, s, 1, b);
  n = out{14};
  assert (rows (rp), n);
  assert ([rp(:, 2) / 2, rp(:, 1), rp(:, 3)], [out{11}(1:n), out{12}(1:n), out{13}(1:n)]);
  assert (fatigueDamage (rp, struct ("m", b, "C", 1)), out{10}, 8 * eps (out{10}));
end
