% The messages of pellator, lindquay and orbisk as a user sees them.

y = [0 1 0];
outputs = "Incorrect number of output arguments.";
functions = {@pellator, 14, [0 1 13 16]; @lindquay, 16, [0 1 13 15 17]; @orbisk, 8, [0 1 7 13]};
for k = 1:rows (functions)
  [fn, nout, wrong] = functions{k, :};
  inputs = sprintf ("%s requires 3 inputs: y, damageSwitch, b.", func2str (fn));
  expect_call_error (fn, {y, 1}, nout, inputs);
  expect_call_error (fn, {y, 1, 3, 4}, nout, inputs);
  expect_call_error (fn, {y, 1}, nout - 1, inputs);  % the input count is tested first
  for n = wrong
    expect_call_error (fn, {y, 1, 3}, n, outputs);
  end
  expect_call_error (fn, {single(y), 1, 3}, nout, "Input y must be a double array.");
  expect_call_error (fn, {y + 1i, 1, 3}, nout, "Input y must be real, not complex.");
  expect_call_error (fn, {sparse(y), 1, 3}, nout, "Input y must be a full array, not sparse.");
  expect_call_error (fn, {[], 1, 3}, nout, "The signal y must have at least one sample.");
  expect_call_error (fn, {y, [], 3}, nout, "Input damageSwitch must not be empty.");
  expect_call_error (fn, {y, 1, int8(3)}, nout, "Input b must be a double array.");
end

% The cycle limit: a growing alternation 0, -1, 2, -3, ... of n samples gives (n - 1) / 2
% range pairs and n - 1 rainflow half cycles.
grow = @(n) (0:n-1) .* (-1) .^ (0:n-1);
limit = "Number of cycles is > 1 million.";
out = call_outputs (@pellator, 14, grow (2e6 + 1), 1, 1);
assert (out{14}, 1e6);
assert ([out{11}(end) out{12}(end) out{13}(end)], [(4e6 - 3) / 2, 1, -0.5]);
expect_call_error (@pellator, {grow(2e6 + 3), 1, 1}, 14, limit);
out = call_outputs (@lindquay, 16, grow (1e6 + 1), 1, 1);
assert (out{16}, 1e6);
assert ([out{13}(end) out{14}(end) out{15}(end)], [0.5 1e6 -(1e6 - 1)]);
expect_call_error (@lindquay, {grow(1e6 + 2), 1, 1}, 16, limit);
