% What the help texts say the five return, against their outputs: the empty bins (entry 1
% always 0; +1e20 and -1e20 for the smallest and largest mean of an empty bin 2 to 14, 0
% for every other statistic), and values past single precision (+-Inf ranges, NaN and Inf
% bin limits, finite ranges in no bin but still counted).

1;  % a script, not a function file

function out = call (name, nout, varargin)
  out = cell (1, nout);
  [out{:}] = feval (name, varargin{:});
end

% name, outputs, per-bin slots (1-based), slot of binMinMean and binMaxMean (0: none),
% slot of damage, of cycleAmp, cycleCount and numCycles (0: none)
functions = {"corvane",  13, 2:9, [5 7], 10, 11, 12, 13
             "pellator", 14, 2:9, [5 7], 10, 11, 12, 14
             "lindquay", 16, 2:9, [5 7], 10, 11, 12, 16
             "orbisk",    8, 2:7, [0 0],  8,  0,  0,  0};
signals = {[-2 1 -3 5 -1 3 -4 4 -2], [2 2 2 2], [0 1 0 1 0 1 0]};
for i = 1:rows (functions)
  [name, nout, perBin, meanSlots, damageSlot, ampSlot, countSlot, numSlot] = functions{i, :};
  for s = 1:numel (signals)
    out = call (name, nout, signals{s}, 1, 3);
    emptyBins = find (out{2} == 0);
    emptyBins = emptyBins(emptyBins > 1);
    for slot = perBin
      assert (out{slot}(1), 0, sprintf ("%s: entry 1 of output %d", name, slot));
      expected = 0;
      if (slot == meanSlots(1)), expected = 1e20; end
      if (slot == meanSlots(2)), expected = -1e20; end
      assert (out{slot}(emptyBins), repmat (expected, numel (emptyBins), 1), ...
              sprintf ("%s: empty bins of output %d", name, slot));
    end
  end

  % A sample beyond single precision, and a range that overflows it.
  out = call (name, nout, [0 1e39 0 1 0 -1 0], 1, 3);
  limits = out{1};
  assert (isnan (limits(2)) && all (limits(3:15) == Inf), [name ": limits with maxRange Inf"]);
  assert (out{damageSlot}, Inf);
  if (numSlot > 0)
    n = out{numSlot};
    amp = out{ampSlot}(1:n);
    count = out{countSlot}(1:n);
    assert (any (amp == Inf) && any (isfinite (amp)), [name ": Inf and finite amplitudes"]);
    % The infinite ranges fill the top bin; the finite ones are counted but in no bin.
    assert (out{2}(14), sum (count(amp == Inf)));
    assert (sum (out{2}), sum (count(amp == Inf)));
  else
    assert (out{2}(14) > 0 && sum (out{2}) == out{2}(14));
  end
  out = call (name, nout, [-3e38 3e38 -3e38 3e38 -3e38], 1, 3);
  assert (out{damageSlot}, Inf);
  assert (out{1}(15), Inf);
  if (numSlot > 0)
    assert (all (out{ampSlot}(1:out{numSlot}) == Inf), [name ": overflowing ranges"]);
  end
end

% The means, maxima and minima of cycles with an infinite turning point.
out = call ("lindquay", 16, [0 1e39 0 1 0 -1 0], 1, 3);
infinite = out{11}(1:out{16}) == Inf;
assert (all (out{13}(infinite) == Inf) && all (out{14}(infinite) == Inf));
out = call ("pellator", 14, [0 1e39 0 1e39 0], 1, 3);
assert (out{14} > 0 && all (out{13}(1:out{14}) == Inf));

% quenset_linux in double precision: a response past 1.8e308 is Inf, and so is its peak.
[SRS_abs, SRS_pos, SRS_neg] = quenset_linux ([1e300 -1e300 1e300], [0; 1.9], [0; -0.5], ...
                                             [1e10; 1], [0; 0], [0; 0]);
assert ([SRS_abs(1) SRS_pos(1) SRS_neg(1)], [Inf Inf Inf]);
assert (all (isfinite ([SRS_abs(2) SRS_pos(2) SRS_neg(2)])));
printf ("test_help_values: empty bins and values past single precision as the help texts say\n");
