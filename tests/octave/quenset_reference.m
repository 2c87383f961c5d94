function [srsAbs, srsPos, srsNeg] = quenset_reference (y, a1, a2, b0, b1, b2)
  % The recurrence and the peak rules written out, one filter and one sample at a time:
  % every product and sum is rounded on its own, in the order the kernel uses.
  M = numel (a1);
  srsAbs = zeros (M, 1);
  srsPos = zeros (M, 1);
  srsNeg = zeros (M, 1);
  for j = 1:M
    x1 = 0; x2 = 0; r1 = 0; r2 = 0;
    pos = -Inf; neg = Inf; peak = 0;
    for k = 1:numel (y)
      x = y(k);
      r = (((b0(j) * x + b1(j) * x1) + b2(j) * x2) + a1(j) * r1) + a2(j) * r2;
      if (r > pos)
        pos = r;
      end
      if (abs (r) > peak)
        peak = abs (r);
      end
      if (r < neg)
        neg = r;
      end
      x2 = x1; x1 = x; r2 = r1; r1 = r;
    end
    srsAbs(j) = peak;
    srsPos(j) = pos;
    srsNeg(j) = abs (neg);
  end
end
