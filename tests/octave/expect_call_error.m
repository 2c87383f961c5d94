function expect_call_error (fn, args, nout, expected)
  % Calls fn(args{:}) with nout outputs and checks that it fails with a message ending in
  % `expected` (Octave puts the function name in front).
  try
    if (nout > 0)
      out = cell (1, nout);
      [out{:}] = fn (args{:});
    else
      fn (args{:});
    end
  catch err
    msg = err.message;
    n = numel (expected);
    if (numel (msg) < n || ! strcmp (msg(end-n+1:end), expected))
      error ("fsxtest:message", "%s: expected an error ending in '%s', got '%s'", ...
             func2str (fn), expected, msg);
    end
    return;
  end
  error ("fsxtest:noError", "%s did not fail; expected '%s'", func2str (fn), expected);
end
