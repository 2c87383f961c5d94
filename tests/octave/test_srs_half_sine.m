% srsCoefficients + quenset_linux against the closed-form shock response spectrum of an
% undamped single-degree-of-freedom system under a half-sine base pulse.
%
% Base acceleration A*sin(pi*t/tau) for 0 <= t <= tau, 0 after. With wn = 2*pi*fn and
% beta = (pi/tau)/wn, the absolute acceleration during the pulse is
%   a(t) = A/(1-beta^2) * (sin(pi*t/tau) - beta*sin(wn*t)),
% and after it a free vibration of amplitude (residual)
%   R = 2*A*beta*|cos(wn*tau/2)| / |1-beta^2|.
% The primary (largest a during the pulse) is the larger of a(tau) and the extrema at
% t = 2*pi*k/(wn + pi/tau), where a = A/(1-beta)*sin(2*pi*k*beta/(1+beta)), for
% k = 1 .. floor((1+beta)/(2*beta)) when beta < 1; for beta > 1, a rises through the
% pulse and the primary is a(tau). No extremum of the pulse phase is below -R, so the
% negative spectrum of a record long enough to ring out is R itself.

addpath (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), "matlab"), "-end");

tau = 0.01;
A = 50;
fmax = 400;                             % fn*tau up to 4: both sides of beta = 1
% Samples per cycle of the highest natural frequency, and the error allowed against the
% closed form, as a fraction of A. The error of sampled peaks and of the ramp-invariant
% step falls with the square of the step: a quarter of the step must give a tenth of the
% error. Measured here: 2.0e-4 and 1.5e-5.
cases = [ 50, 1e-3
         200, 1e-4];

for c = 1:rows (cases)
  pointsPerCycle = cases(c, 1);
  tolerance = cases(c, 2) * A;
  dt = 1 / (pointsPerCycle * fmax);
  K = round (tau / dt);                 % samples across the pulse
  fn = octaveFrequencies (2, fmax, 12);
  [a1, a2, b0, b1, b2] = srsCoefficients (fn, Inf, dt);

  beta = 1 ./ (2 * fn * tau);
  residual = 2 * A * beta .* abs (cos (pi * fn * tau)) ./ abs (1 - beta .^ 2);
  primary = zeros (size (fn));
  for j = 1:numel (fn)
    bj = beta(j);
    candidates = A * bj * sin (2 * pi * fn(j) * tau) / (bj ^ 2 - 1);   % a(tau)
    if (bj < 1)
      k = 1:floor ((1 + bj) / (2 * bj));
      candidates = [candidates, A / (1 - bj) * sin(2 * pi * k * bj / (1 + bj))];
    end
    primary(j) = max (candidates);
  end

  pulse = A * sin (pi * (0:K) / K);
  pulse(end) = 0;                       % sin(pi) is not exactly 0
  % Pulse phase only: the last sample is t = tau.
  [~, pulsePos, ~] = quenset_linux (pulse, a1, a2, b0, b1, b2);
  % Pulse and ring-out over two periods of the lowest frequency.
  record = [pulse, zeros(1, ceil (2 / (fn(1) * dt)))];
  [srsAbs, srsPos, srsNeg] = quenset_linux (record, a1, a2, b0, b1, b2);

  checks = {"primary", pulsePos, primary
            "residual", srsNeg, residual
            "maximax", srsAbs, max(primary, residual)
            "positive", srsPos, max(primary, residual)};
  for i = 1:rows (checks)
    [name, got, want] = checks{i, :};
    [worst, at] = max (abs (got - want));
    if (worst > tolerance)
      error ("fsxtest:srs", "%d points per cycle: %s spectrum off by %.3g at %.4g Hz (%.4g against %.4g), allowed %.3g",
             pointsPerCycle, name, worst, fn(at), got(at), want(at), tolerance);
    end
    printf ("%3d points per cycle: %-8s within %.2e of A (allowed %.0e), %d frequencies %.3g..%.4g Hz\n",
            pointsPerCycle, name, worst / A, tolerance / A, numel (fn), fn(1), fn(end));
  end
end

% Damped filters: ramp invariance makes the sampled response to a ramp base input exact.
% Absolute acceleration for the base input t (H(s) = 1 - s^2/(s^2 + 2*zeta*wn*s + wn^2)):
%   a(t) = t - exp(-zeta*wn*t) * sin(wd*t) / wd.
dt = 1e-4;
t = (0:1999)' * dt;
for fnQ = [5, 0.6; 50, 10; 500, 50; 4000, 3]'
  [fnj, Qj] = deal (fnQ(1), fnQ(2));
  [a1, a2, b0, b1, b2] = srsCoefficients (fnj, Qj, dt);
  zeta = 1 / (2 * Qj);
  wn = 2 * pi * fnj;
  wd = wn * sqrt (1 - zeta ^ 2);
  exact = t - exp (-zeta * wn * t) .* sin (wd * t) / wd;
  assert (filter ([b0, b1, b2], [1, -a1, -a2], t), exact, 1e-12);
end
