function [a1, a2, b0, b1, b2] = srsCoefficients(fn, Q, dt)
%SRSCOEFFICIENTS  Filter bank for quenset_linux: absolute-acceleration SRS filters.
%   [a1, a2, b0, b1, b2] = srsCoefficients(fn, Q, dt) designs one second-order
%   recursive filter per natural frequency: the absolute acceleration of a
%   single-degree-of-freedom system with natural frequency fn and quality factor
%   Q, excited at its base by a signal sampled every dt seconds. The filters are
%   ramp-invariant (Smallwood 1981, the method of ISO 18431-4): exact for a base
%   input that varies linearly between samples, and with a gain of exactly 1 at 0 Hz.
%
%   Inputs
%     fn   natural frequencies in Hz, any size, every one above 0 and below half
%          the sample rate, 1/(2*dt). For accurate peaks keep fn at or below
%          1/(10*dt), ten samples per cycle or more.
%     Q    quality factor, a scalar or an array of the size of fn, every value
%          above 0.5 (damping ratio zeta = 1/(2*Q) below 1). Q = 10 is usual;
%          Q = Inf gives the undamped system.
%     dt   sample interval in seconds, a positive scalar.
%
%   Outputs (each of the size of fn, one element per filter)
%     a1, a2          feedback coefficients, in the sign convention of
%                     quenset_linux: r(k) = b0*x(k) + b1*x(k-1) + b2*x(k-2)
%                                         + a1*r(k-1) + a2*r(k-2)
%     b0, b1, b2      coefficients of the current and the two previous samples
%
%   With E = exp(-zeta*wn*dt), K = wd*dt, wn = 2*pi*fn, wd = wn*sqrt(1-zeta^2):
%     a1 = 2*E*cos(K),   a2 = -E^2,
%     b0 = 1 - E*sin(K)/K,   b1 = 2*E*(sin(K)/K - cos(K)),   b2 = E^2 - E*sin(K)/K.
%   For filter() the same filter is filter([b0 b1 b2], [1 -a1 -a2], x).
%
%   Errors (identifier: message)
%     srsCoefficients:Args       Expected 3 inputs: fn, Q, dt.
%     srsCoefficients:Type       fn, Q and dt must be real, non-empty numeric arrays.
%     srsCoefficients:Step       dt must be a positive, finite sample interval in seconds.
%     srsCoefficients:Damping    Q must be greater than 0.5 (a damping ratio below 1).
%     srsCoefficients:Size       Q must be a scalar or have one element per frequency in fn.
%     srsCoefficients:Frequency  Natural frequencies must lie above 0 and below half the
%                                sample rate (... Hz).
%
%   Example
%     dt = 1/10240;
%     fn = octaveFrequencies(10, 1000, 6);
%     [a1, a2, b0, b1, b2] = srsCoefficients(fn, 10, dt);
%     x = [sin(pi*(0:60)/60), zeros(1, 5000)];       % a half-sine of 6 ms
%     [SRS_abs, SRS_pos, SRS_neg] = quenset_linux(x, a1, a2, b0, b1, b2);
%     loglog(fn, SRS_abs)
%
%   See also quenset_linux, octaveFrequencies, fatigueDamageSpectrum.

if nargin ~= 3
    error('srsCoefficients:Args', 'Expected 3 inputs: fn, Q, dt.');
end
if ~isRealNumeric(fn) || ~isRealNumeric(Q) || ~isRealNumeric(dt)
    error('srsCoefficients:Type', 'fn, Q and dt must be real, non-empty numeric arrays.');
end
fn = double(fn);
Q = double(Q);
dt = double(dt);
if ~isscalar(dt) || ~(dt > 0) || ~isfinite(dt)
    error('srsCoefficients:Step', 'dt must be a positive, finite sample interval in seconds.');
end
% NaN fails every comparison, so testing "> 0.5" also refuses it; Q = Inf is undamped.
if ~all(Q(:) > 0.5)
    error('srsCoefficients:Damping', 'Q must be greater than 0.5 (a damping ratio below 1).');
end
if ~isscalar(Q) && numel(Q) ~= numel(fn)
    error('srsCoefficients:Size', 'Q must be a scalar or have one element per frequency in fn.');
end
nyquist = 0.5 / dt;
if ~all(fn(:) > 0) || ~all(fn(:) < nyquist)
    error('srsCoefficients:Frequency', ...
          'Natural frequencies must lie above 0 and below half the sample rate (%g Hz).', nyquist);
end
if ~isscalar(Q)
    Q = reshape(Q, size(fn));
end

zeta = 1 ./ (2 * Q);
wn = 2 * pi * fn;
wd = wn .* sqrt(1 - zeta .^ 2);
E = exp(-zeta .* wn * dt);
K = wd * dt;
C = E .* cos(K);
Sp = E .* sin(K) ./ K;

a1 = 2 * C;
a2 = -E .^ 2;
b0 = 1 - Sp;
b1 = 2 * (Sp - C);
b2 = E .^ 2 - Sp;
end

function ok = isRealNumeric(x)
ok = isnumeric(x) && isreal(x) && ~isempty(x) && ~issparse(x);
end
