% fatigueDamageSpectrum on 8 channels and 16 frequencies (16 units of work), run by
% memory_limit_test.sh with a team that cannot all start: Octave must live, and every
% column must equal the same channel's spectrum computed alone.
randn ("seed", 5);
y = filter (0.2, [1, -0.8], randn (2000, 8));
fn = 10 * 2 .^ ((0:15)' / 3);
[fds, ers] = fatigueDamageSpectrum (y, 1 / 2048, fn, 10, 4);
for c = 1:8
  [one, oneErs] = fatigueDamageSpectrum (y(:, c), 1 / 2048, fn, 10, 4);
  if (! isequal (one, fds(:, c)) || ! isequal (oneErs, ers(:, c)))
    error ("fsxtest:value", "channel %d differs under a memory limit", c);
  end
end
printf ("0 mismatches\n");
