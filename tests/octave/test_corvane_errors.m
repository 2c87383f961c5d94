% corvane's messages as a user sees them.

y = [0 1 0];
inputs = "corvane requires 3 inputs: y, damageSwitch, b.";
outputs = "Incorrect number of output arguments.";
expect_corvane_error ({y, 1}, 13, inputs);
expect_corvane_error ({y, 1, 3, 4}, 13, inputs);
expect_corvane_error ({y, 1}, 12, inputs);
expect_corvane_error ({y, 1, 3}, 0, outputs);
expect_corvane_error ({y, 1, 3}, 12, outputs);
expect_corvane_error ({y, 1, 3}, 14, outputs);

expect_corvane_error ({single(y), 1, 3}, 13, "Input y must be a double array.");
expect_corvane_error ({int16(y), 1, 3}, 13, "Input y must be a double array.");
expect_corvane_error ({y > 0, 1, 3}, 13, "Input y must be a double array.");
expect_corvane_error ({"abc", 1, 3}, 13, "Input y must be a double array.");
expect_corvane_error ({{1, 2}, 1, 3}, 13, "Input y must be a double array.");
expect_corvane_error ({struct("a", 1), 1, 3}, 13, "Input y must be a double array.");
expect_corvane_error ({y + 1i, 1, 3}, 13, "Input y must be real, not complex.");
expect_corvane_error ({sparse(y), 1, 3}, 13, "Input y must be a full array, not sparse.");
expect_corvane_error ({[], 1, 3}, 13, "The signal y must have at least one sample.");
expect_corvane_error ({zeros(0, 5), 1, 3}, 13, "The signal y must have at least one sample.");
expect_corvane_error ({y, [], 3}, 13, "Input damageSwitch must not be empty.");
expect_corvane_error ({y, int8(1), 3}, 13, "Input damageSwitch must be a double array.");
expect_corvane_error ({y, 1, []}, 13, "Input b must not be empty.");
expect_corvane_error ({y, 1, 3 + 2i}, 13, "Input b must be real, not complex.");

% The cycle limit: 0, 1, 0, 1, ... of n samples gives n - 1 half cycles.
y = mod (0:1e6+1, 2);
expect_corvane_error ({y, 1, 3}, 13, "Number of cycles is > 1 million.");
out = run_corvane (y(1:end-1), 1, 3);
assert (out{13}, 1e6);
