function out = call_outputs (fn, nout, varargin)
  % All nout outputs of fn(varargin{:}), in order, as a cell row.
  out = cell (1, nout);
  [out{:}] = fn (varargin{:});
end
