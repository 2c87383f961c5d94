% quenset_linux called as a user would: the worked cases, the shapes it accepts, and the
% same bits as the written-out recurrence on a random bank.

1;  % a script, not a function file

function check (got, want, what)
  if (! isequal (size (got), size (want)) || any (got(:) != want(:)))
    error ("fsxtest:value", "%s: got [%s], expected [%s]", what, num2str (got(:)'),
           num2str (want(:)'));
  end
end

% Pass-through on 1, -3, 2.
[a, p, n] = quenset_linux ([1 -3 2], 0, 0, 1, 0, 0);
check ([a p n], [3 2 3], "pass-through");
% Half feedback on 1, 0, 0: responses 1, 0.5, 0.25; the smallest is positive.
[a, p, n] = quenset_linux ([1; 0; 0], 0.5, 0, 1, 0, 0);
check ([a p n], [1 1 0.25], "half feedback");
% One sample: |b0*y|, b0*y, |b0*y| for each filter.
[a, p, n] = quenset_linux (-4, [0.5 0.25], [-0.5 0.1], [0.75 -2], [3 3], [7 7]);
check ([a p n], [3 -3 3; 8 8 8], "one sample");
% All zeros: every peak is 0.
[a, p, n] = quenset_linux (zeros (1, 50), [1.8 0.5 0], [-0.9 0 0], [0.3 1 2], [0 1 0], [0 0 1]);
check ([a p n], zeros (3, 3), "all-zero signal");
% A NaN stops the peaks where they were: the feedback carries it on.
[a, p, n] = quenset_linux ([1 -2 NaN 5 -9], 0.5, 0, 1, 0, 0);
check ([a p n], [1.5 1 1.5], "NaN later");
[a, p, n] = quenset_linux ([NaN 1 2], 0.5, 0, 1, 0, 0);
check ([a p n], [0 -Inf Inf], "NaN first");

% Shapes: rows, columns, matrices and a mix give M-by-1 columns; the signal's length is
% free of M.
y = sin (0.3 * (1:120));
c = [0.5 1.2 -0.3 0.9 0.1 1.7];
shapes = {{y, c, c', c, c', c}, {y', reshape(c, 2, 3), c, reshape(c, 3, 2), c', c},
          {reshape(y, 10, 12), c', c', c', c', c'}, {y(1:3), c, c, c, c, c}};
for s = 1:numel (shapes)
  args = shapes{s};
  [a, p, n] = quenset_linux (args{:});
  [ra, rp, rn] = quenset_reference (args{:});
  check (a, ra, sprintf ("shape %d SRS_abs", s));
  check (p, rp, sprintf ("shape %d SRS_pos", s));
  check (n, rn, sprintf ("shape %d SRS_neg", s));
end
[a, p, n] = quenset_linux (y, 0.9, -0.2, 1, 0.5, 0.25);
if (! isequal (size (a), [1 1]) || ! isequal (size (p), [1 1]) || ! isequal (size (n), [1 1]))
  error ("fsxtest:shape", "one filter must give 1-by-1 outputs");
end

% A random bank of stable resonators and a few that blow up to Inf and NaN: the same bits
% as the written-out recurrence (filter counts that fill whole and partial SIMD vectors).
rand ("seed", 42);
randn ("seed", 42);
y = randn (1, 3000);
y(1700) = NaN;
for M = [1 5 13]
  r = 0.5 + 0.49999 * rand (1, M);
  theta = pi * rand (1, M);
  a1 = 2 * r .* cos (theta);
  a2 = -r .^ 2;
  a1(end) = 2.5;               % unstable: overflows to Inf, then Inf - Inf is NaN
  b0 = 2 * rand (1, M) - 1;
  b1 = 2 * rand (1, M) - 1;
  b2 = 2 * rand (1, M) - 1;
  [a, p, n] = quenset_linux (y(1:2000), a1, a2, b0, b1, b2);
  [ra, rp, rn] = quenset_reference (y(1:2000), a1, a2, b0, b1, b2);
  check (a, ra, sprintf ("random bank of %d, SRS_abs", M));
  check (p, rp, sprintf ("random bank of %d, SRS_pos", M));
  check (n, rn, sprintf ("random bank of %d, SRS_neg", M));
end
printf ("quenset_linux: worked cases, shapes and random banks as expected\n");
