function quenset_expect_error (args, nout, identifier, message)
  % Calls quenset_linux(args{:}) with nout outputs and checks that it fails with the
  % identifier and a message ending in `message` (Octave puts the function name in front).
  try
    if (nout > 0)
      out = cell (1, nout);
      [out{:}] = quenset_linux (args{:});
    else
      quenset_linux (args{:});
    end
  catch err
    if (! strcmp (err.identifier, identifier))
      error ("fsxtest:identifier", "expected identifier '%s' for '%s', got '%s'", identifier,
             message, err.identifier);
    end
    msg = err.message;
    n = numel (message);
    if (numel (msg) < n || ! strcmp (msg(end-n+1:end), message))
      error ("fsxtest:message", "expected an error ending in '%s', got '%s'", message, msg);
    end
    return;
  end
  error ("fsxtest:noError", "quenset_linux did not fail; expected '%s'", message);
end
