% quenset_linux's errors as a user sees them: identifier and message, in the order of the
% checks.

y = [1 -3 2];
c = [0.5 0.2];
six = {y, c, c, c, c, c};
names = {"y", "a1", "a2", "b0", "b1", "b2"};

inputs = "Expected 6 inputs: y, a1, a2, b0, b1, b2.";
outputs = "Expected 3 outputs: [SRS_abs, SRS_pos, SRS_neg].";
quenset_expect_error ([six, {c}], 3, "quenset:Args", inputs);
quenset_expect_error (six(1:3), 0, "quenset:Args", inputs);
quenset_expect_error (six(1:5), 3, "quenset:Args", inputs);
quenset_expect_error (six, 2, "quenset:Args", outputs);
quenset_expect_error (six, 1, "quenset:Args", outputs);
quenset_expect_error (six, 0, "quenset:Args", outputs);
quenset_expect_error (six, 4, "quenset:Args", outputs);

bad = {single(c), "quenset:Type", " must be a real double array."
       int32(c), "quenset:Type", " must be a real double array."
       c > 0, "quenset:Type", " must be a real double array."
       "ab", "quenset:Type", " must be a real double array."
       {1, 2}, "quenset:Type", " must be a real double array."
       c + 1i, "quenset:Type", " must be a real double array."
       sparse(c), "quenset:Type", " must be a full (non-sparse) array."
       [], "quenset:Empty", " must be non-empty."
       zeros(0, 3), "quenset:Empty", " must be non-empty."};
for i = 1:numel (names)
  for b = 1:rows (bad)
    args = six;
    args{i} = bad{b, 1};
    quenset_expect_error (args, 3, bad{b, 2}, [names{i}, bad{b, 3}]);
  end
end

sizes = "Coefficient arrays a1,a2,b0,b1,b2 must all have the same length M.";
for i = 3:6
  args = six;
  args{i} = [c, 1];
  quenset_expect_error (args, 3, "quenset:Size", sizes);
end
five = 1:5;
quenset_expect_error ({y, five, five, five, five, 1:4}, 3, "quenset:Size", sizes);
% The first bad argument in call order is the one reported.
quenset_expect_error ({[], single(c), c, c, c, c}, 3, "quenset:Empty", "y must be non-empty.");
quenset_expect_error ({y, c, 1, c + 1i, c, c}, 3, "quenset:Type", "b0 must be a real double array.");
printf ("quenset_linux: every error with its identifier and message\n");
