function expect_fsx_error (fn, args, id, text)
  % Calls fn(args{:}) and checks that it fails with identifier `id` and a message that
  % contains `text` (the argument it names, the reason).
  try
    fn (args{:});
  catch err
    if (! strcmp (err.identifier, id) || isempty (strfind (err.message, text)))
      error ("fsxtest:error", "%s: expected %s with '%s', got %s '%s'", func2str (fn), ...
             id, text, err.identifier, err.message);
    end
    return;
  end
  error ("fsxtest:noError", "%s did not fail; expected %s '%s'", func2str (fn), id, text);
end
