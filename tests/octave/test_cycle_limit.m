% The cycle limit of every cycle-counting function, one table: the longest record each one
% accepts with the last entries of its lists, and one more record, which it refuses;
% orbisk, without lists, has no limit.

% 0, 1, 0, 1, ... of n samples gives n - 1 rainflow half cycles; a growing alternation
% 0, -1, 2, -3, ... of n samples gives (n - 1) / 2 range pairs and n - 1 half cycles.
alternating = @(n) mod (0:n-1, 2);
grow = @(n) (0:n-1) .* (-1) .^ (0:n-1);
limit = "Number of cycles is > 1 million.";
% function, outputs, accepted signal, {output, row, value} checked, refused signal
cases = {@corvane, 13, alternating(1e6 + 1), {13, 1, 1e6}, alternating(1e6 + 2);
         @pellator, 14, grow(2e6 + 1), ...
           {14, 1, 1e6; 11, 1e6, (4e6 - 3) / 2; 12, 1e6, 1; 13, 1e6, -0.5}, grow(2e6 + 3);
         @lindquay, 16, grow(1e6 + 1), ...
           {16, 1, 1e6; 13, 1e6, 0.5; 14, 1e6, 1e6; 15, 1e6, -(1e6 - 1)}, grow(1e6 + 2);
         @corvane, 13, [], {}, alternating(3e6 + 1);
         @orbisk, 8, alternating(3e6 + 1), ...
           {2, 14, 1.5e6; 3, 14, 0.5; 4, 14, 0.5; 5, 14, 0.5; 6, 14, 0; 7, 14, 1; ...
            8, 1, 3e6 * 0.125}, []};
for k = 1:rows (cases)
  [fn, nout, accepted, cells, refused] = cases{k, :};
  if (! isempty (accepted))
    out = call_outputs (fn, nout, accepted, 1, 2);
    for c = 1:rows (cells)
      [o, r, v] = cells{c, :};
      if (out{o}(r) != v)
        error ("fsxtest:limit", "%s output %d row %d: %.17g instead of %.17g", ...
               func2str (fn), o, r, out{o}(r), v);
      end
    end
  end
  if (! isempty (refused))
    expect_call_error (fn, {refused, 1, 2}, nout, limit);
  end
end
