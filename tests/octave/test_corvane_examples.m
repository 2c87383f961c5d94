% corvane called as a user would, on the worked examples.

% -2, 1, -3, 5, -1, 3, -4, 4, -2 with the damage sum on, exponent 3.
out = run_corvane ([-2 1 -3 5 -1 3 -4 4 -2], 1, 3);
[binLimits, binCycles, binAveAmp, binMaxAmp, binMinMean, binAveMean, binMaxMean, ...
 binMinValley, binMaxPeak, damage, cycleAmp, cycleCount, numCycles] = out{:};
sizes = cellfun (@(x) size (x), out, "UniformOutput", false);
assert (sizes, {[15 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], ...
                [1 1], [1e6 1], [1e6 1], [1 1]});
assert (numCycles, 7);
assert (damage, 136.75);
assert (binLimits', [0 0 0.225 0.45 0.9 1.35 1.8 2.7 3.6 4.5 5.4 6.3 7.2 8.1 9], 1e-15);
assert (cycleAmp(1:7)', [1.5 2 2 4 4.5 4 3]);
assert (cycleCount(1:7)', [0.5 0.5 1 0.5 0.5 0.5 0.5]);
assert (any ([cycleAmp(8:end); cycleCount(8:end)]), false);
% Bins 7, 8, 10, 12, 13 hold the records (entry b + 1 is bin b).
full = [8 9 11 13 14];
assert (binCycles(full)', [0.5 1.5 0.5 1 0.5]);
assert (binAveAmp(full)', [1.5 2 3 4 4.5], 1e-15);
assert (binMaxAmp(full)', [1.5 2 3 4 4.5]);
assert (binMinMean(full)', [-0.5 -1 1 0 0.5]);
assert (binAveMean(full)', [-0.5 1/3 1 0.5 0.5], 1e-15);
assert (binMaxMean(full)', [-0.5 1 1 1 0.5]);
assert (binMinValley(full)', [-2 -3 -2 -4 -4]);
assert (binMaxPeak(full)', [1 3 4 5 5]);
empty = [2:7 10 12];
assert (binMinMean(empty), repmat (1e20, 8, 1));
assert (binMaxMean(empty), repmat (-1e20, 8, 1));
assert (any ([binCycles(empty) binAveAmp(empty) binMaxAmp(empty) binAveMean(empty) ...
              binMinValley(empty) binMaxPeak(empty)](:)), false);
assert (cellfun (@(x) x(1), out(2:9)), zeros (1, 8));

% [0, 1]: one half cycle of range 1, in bin 13.
out = run_corvane ([0 1], 1, 2);
assert (out{13}, 1);
assert (out{10}, 0.125);
assert (cellfun (@(x) x(14), out(2:9)), [0.5 0.5 0.5 0.5 0.5 0.5 0 1]);

% One sample, and a constant signal: nothing counted.
for y = {5, [2 2 2 2]}
  out = run_corvane (y{1}, 1, 3);
  assert (out{13}, 0);
  assert (out{10}, 0);
  assert (out{1}, zeros (15, 1));
  assert (out{5}(2:14), repmat (1e20, 13, 1));
  assert (out{7}(2:14), repmat (-1e20, 13, 1));
end
