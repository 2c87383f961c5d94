% Octave's corvane gives the same bits as the binary-interface file under the test host,
% on the random signal the C++ side wrote.

file = getenv ("FSX_CORVANE_REFERENCE");
fid = fopen (file, "r");
assert (fid >= 0, "cannot open the reference run '%s'", file);
data = fread (fid, Inf, "double", 0, "ieee-le");
fclose (fid);

n = data(1);
pos = 4;
y = data(pos:pos+n-1);
pos += n;
out = run_corvane (y, data(2), data(3));
rows = [15 14 14 14 14 14 14 14 14 1 1e6 1e6 1];
assert (numel (data), 3 + n + sum (rows));
assert (out{13} > 1000);
for k = 1:13
  expected = data(pos:pos+rows(k)-1);
  pos += rows(k);
  if (! isequal (out{k}, expected))
    error ("fsxtest:mismatch", "output %d differs from the test-host run", k);
  end
end
