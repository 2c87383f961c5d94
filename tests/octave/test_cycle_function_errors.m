% The messages of every cycle-counting function as a user sees them: one table of bad calls,
% run on each function with its output count and the output counts it must refuse.

y = [0 1 0];
outputs = "Incorrect number of output arguments.";
functions = {@corvane, 13, [0 1 12 14 16]; @pellator, 14, [0 1 13 15 16]; ...
             @lindquay, 16, [0 1 13 14 15 17]; @orbisk, 8, [0 1 7 9 13]};
% Inputs, and the message they must raise.
bad = {{single(y), 1, 3}, "Input y must be a double array.";
       {int16(y), 1, 3}, "Input y must be a double array.";
       {y > 0, 1, 3}, "Input y must be a double array.";
       {"abc", 1, 3}, "Input y must be a double array.";
       {{1, 2}, 1, 3}, "Input y must be a double array.";
       {struct("a", 1), 1, 3}, "Input y must be a double array.";
       {y + 1i, 1, 3}, "Input y must be real, not complex.";
       {sparse(y), 1, 3}, "Input y must be a full array, not sparse.";
       {[], 1, 3}, "The signal y must have at least one sample.";
       {zeros(0, 5), 1, 3}, "The signal y must have at least one sample.";
       {y, [], 3}, "Input damageSwitch must not be empty.";
       {y, int8(1), 3}, "Input damageSwitch must be a double array.";
       {y, 1, []}, "Input b must not be empty.";
       {y, 1, int8(3)}, "Input b must be a double array.";
       {y, 1, 3 + 2i}, "Input b must be real, not complex."};
for k = 1:rows (functions)
  [fn, nout, wrong] = functions{k, :};
  inputs = sprintf ("%s requires 3 inputs: y, damageSwitch, b.", func2str (fn));
  expect_call_error (fn, {y, 1}, nout, inputs);
  expect_call_error (fn, {y, 1, 3, 4}, nout, inputs);
  expect_call_error (fn, {y, 1}, nout - 1, inputs);  % the input count is tested first
  for n = wrong
    expect_call_error (fn, {y, 1, 3}, n, outputs);
  end
  for c = 1:rows (bad)
    expect_call_error (fn, bad{c, 1}, nout, bad{c, 2});
  end
end
