% The help files tell the truth: each shows its function's call, and every message the
% function raises stands in its "Errors" section word for word.

helpDir = fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), "matlab");

function text = help_text (file)
  % The comment lines of a help-only file, as help prints them, with every run of
  % blanks made one (the help aligns its columns).
  lines = strsplit (fileread (file), "\n");
  text = strjoin (regexprep (lines(strncmp (lines, "%", 1)), "^%", ""), "\n");
  text = regexprep (text, " +", " ");
end

function message = raised_message (name, nout, args)
  % The message of the error that name(args{:}) raises with nout outputs, without the
  % function-name prefix Octave puts in front.
  out = cell (1, nout);
  try
    if (nout > 0)
      [out{:}] = feval (name, args{:});
    else
      feval (name, args{:});
    end
  catch err
    message = regexprep (err.message, ["^" name ": "], "");
    return;
  end
  error ("fsxtest:noError", "%s did not fail", name);
end

y = [0 1 0];
% More records than the lists hold: 1e6 + 1 half cycles by rainflow, 1e6 + 1 range pairs.
manyCycles = mod (0:1e6 + 1, 2);
manyPairs = mod (0:2e6 + 2, 2);
cycleFunctions = {"corvane", 13, "[binLimits, binCycles,", "= corvane(y, damageSwitch, b)"
                  "pellator", 14, "cycleMean, numCycles]", "= pellator(y, damageSwitch, b)"
                  "lindquay", 16, "cycleMax, cycleMin, numCycles]", "= lindquay(y, damageSwitch, b)"
                  "orbisk", 8, "binMaxPeak, damage]", "= orbisk(y, damageSwitch, b)"};
for i = 1:rows (cycleFunctions)
  [name, nout, outputs, call] = cycleFunctions{i, :};
  text = help_text (fullfile (helpDir, [name ".m"]));
  assert (! isempty (strfind (text, outputs)), "%s: the call's outputs are missing", name);
  assert (! isempty (strfind (text, call)), "%s: the call is missing", name);
  calls = {nout, {y, 1}
           nout - 1, {y, 1, 3}
           nout, {single(y), 1, 3}
           nout, {y + 1i, 1, 3}
           nout, {sparse(y), 1, 3}
           nout, {[], 1, 3}
           nout, {y, [], 3}};
  if (strcmp (name, "pellator"))
    calls(end + 1, :) = {nout, {manyPairs, 1, 3}};
  elseif (! strcmp (name, "orbisk"))
    calls(end + 1, :) = {nout, {manyCycles, 1, 3}};
  end
  for c = 1:rows (calls)
    message = raised_message (name, calls{c, :});
    assert (! isempty (strfind (text, message)), "%s: '%s' is not in its help", name, message);
  end
end

text = help_text (fullfile (helpDir, "quenset_linux.m"));
assert (! isempty (strfind (text, "[SRS_abs, SRS_pos, SRS_neg] = quenset_linux(y, a1, a2, b0, b1, b2)")));
c = {1, 1, 1, 1, 1};
calls = {3, {1, c{1:4}}
         2, {1, c{:}}
         3, {single(1), c{:}}
         3, {1i, c{:}}
         3, {sparse(1), c{:}}
         3, {[], c{:}}
         3, {1, 1, 1, 1, 1, [1, 1]}};
for i = 1:rows (calls)
  [nout, args] = calls{i, :};
  try
    [o1, o2, o3] = deal ([]);
    if (nout == 3)
      [o1, o2, o3] = quenset_linux (args{:});
    else
      [o1, o2] = quenset_linux (args{:});
    end
  catch err
    entry = sprintf ("%s %s", err.identifier, regexprep (err.message, "^quenset_linux: ", ""));
    assert (! isempty (strfind (text, entry)), "quenset_linux: '%s' is not in its help", entry);
    continue;
  end
  error ("fsxtest:noError", "quenset_linux did not fail");
end

% The design helpers name every identifier they raise.
helpers = {"srsCoefficients", {"Args", "Type", "Step", "Damping", "Size", "Frequency", "Response"}
           "octaveFrequencies", {"Args", "Type", "Range", "Step"}};
for i = 1:rows (helpers)
  [name, ids] = helpers{i, :};
  source = fileread (fullfile (helpDir, [name ".m"]));
  text = help_text (fullfile (helpDir, [name ".m"]));
  for k = 1:numel (ids)
    id = [name ":" ids{k}];
    assert (! isempty (strfind (source, ["error('" id "'"])), "%s is never raised", id);
    assert (! isempty (strfind (text, id)), "%s is not in the help", id);
  end
end

% The native fatigueDamageSpectrum: its help names every identifier it raises.
text = help_text (fullfile (helpDir, "fatigueDamageSpectrum.m"));
assert (! isempty (strfind (text, "[fds, ers] = fatigueDamageSpectrum(...)")));
calls = {{1:10, 1e-3, 100, 10}, {[], 1e-3, 100, 10, 5}, {"a", 1e-3, 100, 10, 5}, ...
         {[1 NaN], 1e-3, 100, 10, 5}, {1:10, -1, 100, 10, 5}, {1:10, 1e-3, 100, 0.1, 5}, ...
         {1:10, 1e-3, [1 2 3], [10 10], 5}, {1:10, 1e-3, 600, 10, 5}, {1:10, 1e-3, 100, 10, Inf}, ...
         {1:10, 1e-3, 100, 10, 5, "Gate", "x"}, {1:10, 1e-3, 100, 10, [], "Curve", 5}};
for i = 1:numel (calls)
  try
    fatigueDamageSpectrum (calls{i}{:});
  catch err
    assert (! isempty (strfind (text, err.identifier)), "%s is not in the help", err.identifier);
    continue;
  end
  error ("fsxtest:noError", "call %d did not fail", i);
end
