% orbisk called as a user would: the bin table and the damage sum only (its lack of a
% cycle limit is in test_cycle_limit).

out = call_outputs (@orbisk, 8, [0 1], 1, 2);
sizes = cellfun (@(x) size (x), out, "UniformOutput", false);
assert (sizes, {[15 1], [14 1], [14 1], [14 1], [14 1], [14 1], [14 1], [1 1]});
assert (out{1}', [0 0 2.5 5 10 15 20 30 40 50 60 70 80 90 100] * 0.01, 1e-15);
assert (cellfun (@(x) x(14), out(2:7)), [0.5 0.5 0.5 0.5 0 1]);
assert (any ([out{2:7}](1:13, :)(:)), false);
assert (out{8}, 0.125);

for y = {5, [2 2 2 2]}
  out = call_outputs (@orbisk, 8, y{1}, 1, 3);
  assert (all (cellfun (@(x) ! any (x), out)));
end

out = call_outputs (@orbisk, 8, [-2 1 -3 5 -1 3 -4 4 -2], 0, 3);
assert (out{8}, 0);

% Its eight outputs are corvane's 1, 2, 3, 4, 6, 8, 9 and 10, bit for bit.
y = sin ((1:20000) * 0.11) .* mod (1:20000, 13) + round (cos ((1:20000) * 0.7) * 4) / 2;
out = call_outputs (@orbisk, 8, y, 1, 3.5);
basic = call_outputs (@corvane, 13, y, 1, 3.5);
assert (isequal (out, basic([1 2 3 4 6 8 9 10])));
