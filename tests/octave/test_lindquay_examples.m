% lindquay called as a user would: the mean, maximum and minimum of every cycle, and the
% outputs it shares with corvane.

y = [-2 1 -3 5 -1 3 -4 4 -2];
out = call_outputs (@lindquay, 16, y, 1, 3);
sizes = cellfun (@(x) size (x), out, "UniformOutput", false);
assert (sizes, {[15 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], ...
                [1 1], [1e6 1], [1e6 1], [1e6 1], [1e6 1], [1e6 1], [1 1]});
assert (out{16}, 7);
assert (out{10}, 136.75);
assert (out{13}(1:7)', [-0.5 -1 1 1 0.5 0 1]);
assert (out{14}(1:7)', [1 1 3 5 5 4 4]);
assert (out{15}(1:7)', [-2 -3 -1 -3 -4 -4 -2]);
assert (any ([out{11:15}](8:end, :)(:)), false);

out = call_outputs (@lindquay, 16, [0 1], 1, 2);
assert ([out{16} out{13}(1) out{14}(1) out{15}(1)], [1 0.5 1 0]);

% Outputs 1 to 12 and 16 are corvane's, bit for bit.
y = sin ((1:20000) * 0.11) .* mod (1:20000, 13) + round (cos ((1:20000) * 0.7) * 4) / 2;
out = call_outputs (@lindquay, 16, y, 1, 3.5);
basic = call_outputs (@corvane, 13, y, 1, 3.5);
assert (out{16} > 1000);
assert (isequal (out([1:12 16]), basic));
k = 1:out{16};
assert (out{13}(k), (out{14}(k) + out{15}(k)) * 0.5);
