% srsCoefficients' three response kinds against closed forms, and the native
% fatigueDamageSpectrum against the written-out recurrence counted by countCycles.
%
% Undamped system, half-sine base pulse A*sin(pi*t/tau): the relative displacement is
% z = -a/wn^2, a the absolute acceleration (z'' + wn^2*z = -x'' and a = z'' + x''), so its
% primary and residual spectra are those of the acceleration over wn^2 (with the signs
% exchanged), and the pseudo velocity's are over wn:
%   a(t) = A/(1-beta^2) * (sin(pi*t/tau) - beta*sin(wn*t)) during the pulse, beta = (pi/tau)/wn,
%   residual amplitude R = 2*A*beta*|cos(wn*tau/2)| / |1-beta^2|.

addpath (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), "matlab"), "-end");

tau = 0.01;  A = 50;  fmax = 400;
dt = 1 / (200 * fmax);
K = round (tau / dt);
fn = octaveFrequencies (2, fmax, 12);
wn = 2 * pi * fn;
beta = 1 ./ (2 * fn * tau);
residual = 2 * A * beta .* abs (cos (pi * fn * tau)) ./ abs (1 - beta .^ 2);
primary = zeros (size (fn));
for j = 1:numel (fn)
  bj = beta(j);
  candidates = A * bj * sin (2 * pi * fn(j) * tau) / (bj ^ 2 - 1);
  if (bj < 1)
    k = 1:floor ((1 + bj) / (2 * bj));
    candidates = [candidates, A / (1 - bj) * sin(2 * pi * k * bj / (1 + bj))];
  end
  primary(j) = max (candidates);
end
pulse = A * sin (pi * (0:K) / K);
pulse(end) = 0;
record = [pulse, zeros(1, ceil (2 / (fn(1) * dt)))];
% kind, the factor of the acceleration spectra
kinds = {"displacement", 1 ./ wn .^ 2
         "pseudovelocity", 1 ./ wn};
for i = 1:rows (kinds)
  [kind, factor] = kinds{i, :};
  [a1, a2, b0, b1, b2] = srsCoefficients (fn, Inf, dt, kind);
  % A positive base pulse moves the mass down first: the primary is the negative peak.
  [~, ~, pulseNeg] = quenset_linux (pulse, a1, a2, b0, b1, b2);
  [~, srsPos, ~] = quenset_linux (record, a1, a2, b0, b1, b2);
  for check = {"primary", pulseNeg, primary .* factor; "residual", srsPos, residual .* factor}'
    [name, got, want] = check{:};
    worst = max (abs (got - want) ./ (A * factor));
    assert (worst < 1e-4, "%s %s: off by %.3g of A/wn^p", kind, name, worst);
    printf ("%-14s %-8s within %.2e of A (scaled), %d frequencies\n", kind, name, worst, numel (fn));
  end
end

% Damped filters are exact for a ramp base input t. Relative displacement:
%   z(t) = -t/wn^2 + 2*zeta/wn^3 - exp(-zeta*wn*t) .* (2*zeta/wn^3*cos(wd*t)
%          - (1 - 2*zeta^2)/(wn^2*wd)*sin(wd*t)).
dt = 1e-4;
t = (0:1999)' * dt;
for fnQ = [5, 0.6; 50, 10; 500, 50; 4000, 3]'
  [fnj, Qj] = deal (fnQ(1), fnQ(2));
  zeta = 1 / (2 * Qj);  w = 2 * pi * fnj;  wd = w * sqrt (1 - zeta ^ 2);
  z = -t / w^2 + 2*zeta / w^3 - exp (-zeta*w*t) .* (2*zeta / w^3 * cos (wd*t) ...
      - (1 - 2*zeta^2) / (w^2 * wd) * sin (wd*t));
  [a1, a2, b0, b1, b2] = srsCoefficients (fnj, Qj, dt, "displacement");
  got = filter ([b0, b1, b2], [1, -a1, -a2], t);
  assert (got, z, 1e-9 * max (abs (z)));
  [a1, a2, b0, b1, b2] = srsCoefficients (fnj, Qj, dt, "pseudovelocity");
  assert (filter ([b0, b1, b2], [1, -a1, -a2], t), w * z, 1e-9 * max (abs (w * z)));
end
% The default is the acceleration, with the bits it always had.
[c1{1:5}] = srsCoefficients (fn, 10, 1e-4);
[c2{1:5}] = srsCoefficients (fn, 10, 1e-4, "Acceleration");
assert (isequal (c1, c2));

% The native spectrum equals, to the bit, each response written out with the coefficients
% of srsCoefficients and counted by countCycles, on two channels and a few options.
function d = reference_damage (r, b, gate)
  c = countCycles (r, "Gate", gate);
  d = 0;
  for i = 1:rows (c)
    d = d + c(i, 1) * (abs (c(i, 4) - c(i, 5)) / 2) ^ b;
  end
end
randn ("seed", 11);
y = filter (0.1, [1, -0.9], randn (3000, 2));
dt = 1 / 2048;
fn = [3, 10, 31.5, 100, 150, 200, 300, 400, 555];
for opts = {{"acceleration", 5, 0}, {"displacement", 3.5, 0}, {"pseudovelocity", 8, 1e-4}}
  [kind, b, gate] = opts{1}{:};
  [a1, a2, b0, b1, b2] = srsCoefficients (fn, 12, dt, kind);
  [fds, ers] = fatigueDamageSpectrum (y, dt, fn, 12, b, "Response", kind, "Gate", gate);
  assert (size (fds), [numel(fn), 2]);
  for ch = 1:2
    for j = 1:numel (fn)
      r = zeros (3000, 1);  x1 = 0; x2 = 0; r1 = 0; r2 = 0;
      for k = 1:3000
        x = y(k, ch);
        r(k) = (((b0(j) * x + b1(j) * x1) + b2(j) * x2) + a1(j) * r1) + a2(j) * r2;
        x2 = x1; x1 = x; r2 = r1; r1 = r(k);
      end
      want = reference_damage (r, b, gate);
      assert (fds(j, ch) == want, "%s fn %g channel %d: %.17g against %.17g", kind, fn(j), ch,
              fds(j, ch), want);
      assert (ers(j, ch) == max (abs (r)));
    end
  end
  % One channel alone gives that column.
  assert (isequal (fatigueDamageSpectrum (y(:, 2)', dt, fn, 12, b, "Response", kind, "Gate", gate),
                   fds(:, 2)));
end
printf ("native spectrum: the same bits as the written-out recurrence and countCycles\n");
