function out = run_corvane (y, damageSwitch, b)
  % All 13 outputs of corvane, in order, as a cell row.
  out = cell (1, 13);
  [out{:}] = corvane (y, damageSwitch, b);
end
