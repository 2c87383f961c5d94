function [a1, a2, b0, b1, b2] = srsCoefficients(fn, Q, dt, Response)
%SRSCOEFFICIENTS  Filter bank for quenset_linux: SRS filters of an SDOF system.
%   [a1, a2, b0, b1, b2] = srsCoefficients(fn, Q, dt) designs one second-order
%   recursive filter per natural frequency: the absolute acceleration of a
%   single-degree-of-freedom system with natural frequency fn and quality factor
%   Q, excited at its base by a signal sampled every dt seconds. The filters are
%   ramp-invariant (Smallwood 1981, the method of ISO 18431-4): exact for a base
%   input that varies linearly between samples, and with a gain of exactly 1 at 0 Hz.
%
%   [...] = srsCoefficients(fn, Q, dt, Response) chooses what the filters give:
%     "acceleration"    absolute acceleration of the mass (the default), in the
%                       unit of the base acceleration
%     "displacement"    relative displacement z = x - x_base of the mass, in that
%                       unit times s^2 (a positive base acceleration gives a
%                       negative z; z = -x''_base/wn^2 at 0 Hz)
%     "pseudovelocity"  2*pi*fn times the relative displacement, that unit times s
%   The undamped relative displacement is -1/wn^2 times the absolute acceleration,
%   so for Q = Inf the three spectra differ only by the factors wn^2 and wn.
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
%   With E = exp(-zeta*wn*dt), K = wd*dt, wn = 2*pi*fn, wd = wn*sqrt(1-zeta^2),
%   C = E*cos(K), S = E*sin(K), for every response:
%     a1 = 2*C,   a2 = -E^2;
%   absolute acceleration:
%     b0 = 1 - S/K,   b1 = 2*(S/K - C),   b2 = E^2 - S/K;
%   relative displacement, with g = 1 - 2*zeta^2, h = zeta*sqrt(1-zeta^2):
%     b0 = (S*g - K + 2*h*(1 - C)) / (wn^2*K)
%     b1 = 2*(K*C - S*g + h*(E^2 - 1)) / (wn^2*K)
%     b2 = (S*g - E^2*K + 2*h*(C - E^2)) / (wn^2*K);
%   pseudo velocity: wn times the displacement's b0, b1, b2.
%   For filter() the same filter is filter([b0 b1 b2], [1 -a1 -a2], x). The native
%   fatigueDamageSpectrum designs its filters with the same operations and gets the
%   same bits.
%
%   Errors (identifier: message)
%     srsCoefficients:Args       Expected 3 or 4 inputs: fn, Q, dt, Response.
%     srsCoefficients:Type       fn, Q and dt must be real, non-empty numeric arrays.
%     srsCoefficients:Response   Response must be "acceleration", "displacement" or
%                                "pseudovelocity".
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

if nargin ~= 3 && nargin ~= 4
    error('srsCoefficients:Args', 'Expected 3 or 4 inputs: fn, Q, dt, Response.');
end
if nargin < 4
    Response = 'acceleration';
end
kinds = {'acceleration', 'displacement', 'pseudovelocity'};
if ~((ischar(Response) && (isrow(Response) || isempty(Response))) || ...
     (isa(Response, 'string') && isscalar(Response))) || ~any(strcmpi(char(Response), kinds))
    error('srsCoefficients:Response', ...
          'Response must be "acceleration", "displacement" or "pseudovelocity".');
end
kind = find(strcmpi(char(Response), kinds));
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

% The native functions design the same filters with the same operations in the same
% order (srs/sdof_coefficients.cpp): a change here is a change there.
zeta = 1 ./ (2 * Q);
wn = 2 * pi * fn;
root = sqrt(1 - zeta .* zeta);
wd = wn .* root;
E = exp(-zeta .* wn * dt);
E2 = E .* E;
K = wd * dt;
C = E .* cos(K);
S = E .* sin(K);

a1 = 2 * C;
a2 = -E2;
if kind == 1
    Sp = S ./ K;
    b0 = 1 - Sp;
    b1 = 2 * (Sp - C);
    b2 = E2 - Sp;
    return
end
g = 1 - 2 * zeta .* zeta;
h = zeta .* root;
scale = wn .* wn .* K;
b0 = ((S .* g - K) + 2 * h .* (1 - C)) ./ scale;
b1 = 2 * ((K .* C - S .* g) + h .* (E2 - 1)) ./ scale;
b2 = ((S .* g - E2 .* K) + 2 * h .* (C - E2)) ./ scale;
if kind == 3
    b0 = wn .* b0;
    b1 = wn .* b1;
    b2 = wn .* b2;
end
end

function ok = isRealNumeric(x)
ok = isnumeric(x) && isreal(x) && ~isempty(x) && ~issparse(x);
end
