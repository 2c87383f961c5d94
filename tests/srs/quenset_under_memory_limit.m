% quenset_linux on 64 filters and 1,000 samples, run by memory_limit_test.sh with a team
% that cannot all start: Octave must live and get the written-out recurrence's bits.
rand ("seed", 3); randn ("seed", 3);
y = randn (1, 1000);
theta = 0.01 + 2.99 * rand (1, 64);
a1 = 2 * 0.99 * cos (theta);  a2 = -0.99^2 * ones (1, 64);
b0 = 0.1 * ones (1, 64);  b1 = 0.2 * ones (1, 64);  b2 = b0;
[sa, sp, sn] = quenset_linux (y, a1, a2, b0, b1, b2);
[ra, rp, rn] = quenset_reference (y, a1, a2, b0, b1, b2);
if (! isequal ([sa sp sn], [ra rp rn]))
  error ("fsxtest:value", "quenset_linux differs from the recurrence under a memory limit");
end
printf ("0 mismatches\n");
