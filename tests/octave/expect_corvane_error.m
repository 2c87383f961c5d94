function expect_corvane_error (args, nout, expected)
  % Calls corvane(args{:}) with nout outputs and checks that it fails with a message
  % ending in `expected` (Octave puts the function name in front).
  try
    if (nout > 0)
      out = cell (1, nout);
      [out{:}] = corvane (args{:});
    else
      corvane (args{:});
    end
  catch err
    msg = err.message;
    n = numel (expected);
    if (numel (msg) < n || ! strcmp (msg(end-n+1:end), expected))
      error ("fsxtest:message", "expected an error ending in '%s', got '%s'", expected, msg);
    end
    return;
  end
  error ("fsxtest:noError", "corvane did not fail; expected '%s'", expected);
end
