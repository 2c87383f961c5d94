% pellator called as a user would, on the worked examples.

% -2, 1, -3, 5, -1, 3, -4, 4, -2 with the damage sum on, exponent 3.
out = call_outputs (@pellator, 14, [-2 1 -3 5 -1 3 -4 4 -2], 1, 3);
[binLimits, binCycles, binAveAmp, binMaxAmp, binMinMean, binAveMean, binMaxMean, ...
 binMinValley, binMaxPeak, damage, cycleAmp, cycleCount, cycleMean, numCycles] = out{:};
sizes = cellfun (@(x) size (x), out, "UniformOutput", false);
assert (sizes, {[15 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], ...
                [1 1], [1e6 1], [1e6 1], [1e6 1], [1 1]});
assert (numCycles, 4);
assert (damage, 102.375);
assert (binLimits', [0 0 0.2 0.4 0.8 1.2 1.6 2.4 3.2 4 4.8 5.6 6.4 7.2 8], 1e-15);
assert (cycleAmp(1:4)', [1.5 2 4 3]);
assert (cycleCount(1:4)', [1 1 1 1]);
assert (cycleMean(1:4)', [-0.5 1 1 1]);
assert (any ([cycleAmp(5:end); cycleCount(5:end); cycleMean(5:end)]), false);
% Bins 7, 9, 11, 13 hold one pair each (entry b + 1 is bin b); range 4 equals limit 9.
full = [8 10 12 14];
assert (binCycles(full)', [1 1 1 1]);
assert (binAveAmp(full)', [1.5 2 3 4]);
assert (binMaxAmp(full)', [1.5 2 3 4]);
assert (binMinMean(full)', [-0.5 1 1 1]);
assert (binAveMean(full)', [-0.5 1 1 1]);
assert (binMaxMean(full)', [-0.5 1 1 1]);
assert (binMinValley(full)', [-2 -1 -2 -3]);
assert (binMaxPeak(full)', [1 3 4 5]);
empty = [2:7 9 11 13];
assert (binMinMean(empty), repmat (1e20, 9, 1));
assert (binMaxMean(empty), repmat (-1e20, 9, 1));
assert (any ([binCycles(empty) binAveAmp(empty) binMaxAmp(empty) binAveMean(empty) ...
              binMinValley(empty) binMaxPeak(empty)](:)), false);
assert (cellfun (@(x) x(1), out(2:9)), zeros (1, 8));

% [0, 3, 1]: the reversal counts the pair (1, 3); the sample 0 stays uncounted.
out = call_outputs (@pellator, 14, [0 3 1], 1, 2);
assert ([out{14} out{10} out{11}(1) out{12}(1) out{13}(1)], [1 1 1 1 2]);
assert (cellfun (@(x) x(14), out(2:9)), [1 1 1 2 2 2 1 3]);

% [0, 2, 1, 1]: one pair of range 0; all limits 0, so it lands in bin 13.
out = call_outputs (@pellator, 14, [0 2 1 1], 1, 3);
assert ([out{14} out{10} out{11}(1) out{13}(1)], [1 0 0 1]);
assert (out{1}, zeros (15, 1));
assert (cellfun (@(x) x(14), out(2:9)), [1 0 0 1 1 1 1 1]);
out = call_outputs (@pellator, 14, [0 2 1 1], 1, 0);
assert (out{10}, 1);

% [0, 5, 1, 3, 2, 2]: the zero range lands in bin 1 beside a pair of range 2 in bin 13.
out = call_outputs (@pellator, 14, [0 5 1 3 2 2], 1, 2);
assert ([out{14} out{10}], [2 1]);
assert (out{11}(1:2)', [0 1]);
assert (cellfun (@(x) x(2), out(2:9)), [1 0 0 2 2 2 2 2]);
assert (cellfun (@(x) x(14), out(2:9)), [1 1 1 2 2 2 1 3]);

% Nothing to pair: one sample, a constant, a monotonic signal.
for y = {5, [2 2 2 2], [0 1], 0:10}
  out = call_outputs (@pellator, 14, y{1}, 1, 3);
  assert ([out{14} out{10}], [0 0]);
  assert (out{1}, zeros (15, 1));
  assert (out{5}(2:14), repmat (1e20, 13, 1));
  assert (out{7}(2:14), repmat (-1e20, 13, 1));
end

% A row and a column give the same outputs.
y = sin ((1:5000) * 0.37) .* (1 + mod (1:5000, 7));
assert (isequal (call_outputs (@pellator, 14, y, 1, 2.5), call_outputs (@pellator, 14, y', 1, 2.5)));
