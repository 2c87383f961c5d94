function damage = fatigueDamageSpectrum(y, dt, fn, Q, b)
%FATIGUEDAMAGESPECTRUM  Rainflow damage of the SDOF response at every natural frequency.
%   damage = fatigueDamageSpectrum(y, dt, fn, Q, b) runs, for each natural
%   frequency fn(j), the absolute-acceleration filter of srsCoefficients over the
%   signal y, counts the cycles of that response by rainflow with orbisk, and
%   returns its damage sum: the sum over all cycles of count * amplitude^b.
%   No fatigue-curve constant is applied, so the result compares signals (or
%   test levels) on one scale; two signals with equal damage at a frequency are
%   equally severe there for a material of exponent b.
%
%   Inputs
%     y    base acceleration (any unit), a real double vector of at least one sample
%     dt   sample interval in seconds, a positive scalar
%     fn   natural frequencies in Hz, any size, above 0 and below 1/(2*dt)
%     Q    quality factor, above 0.5, a scalar or of the size of fn
%     b    fatigue exponent (slope of the S-N curve), a real scalar, often 3 to 8
%
%   Output
%     damage  array of the size of fn: damage(j) = sum of count * amplitude^b of
%             the rainflow cycles of the response at fn(j), in the unit of y raised
%             to the power b (amplitude = half the range of a cycle; a half cycle
%             counts 0.5)
%
%   Errors (identifier: message)
%     fatigueDamageSpectrum:Args  Expected 5 inputs: y, dt, fn, Q, b.
%     fatigueDamageSpectrum:Type  y must be a real, full, non-empty double vector.
%     fatigueDamageSpectrum:Exponent  b must be a real, finite scalar.
%     and the errors of srsCoefficients for fn, Q and dt.
%
%   Example
%     dt = 1/10240;  t = (0:4*10240-1)' * dt;
%     y = sin(2*pi*80*t) + 0.3*sin(2*pi*400*t);
%     fn = octaveFrequencies(20, 1000, 6);
%     d = fatigueDamageSpectrum(y, dt, fn, 10, 5);
%     loglog(fn, d)
%
%   See also orbisk, srsCoefficients, octaveFrequencies.

if nargin ~= 5
    error('fatigueDamageSpectrum:Args', 'Expected 5 inputs: y, dt, fn, Q, b.');
end
if ~isa(y, 'double') || ~isreal(y) || issparse(y) || isempty(y) || ~isvector(y)
    error('fatigueDamageSpectrum:Type', 'y must be a real, full, non-empty double vector.');
end
if ~isnumeric(b) || ~isreal(b) || ~isscalar(b) || ~isfinite(b)
    error('fatigueDamageSpectrum:Exponent', 'b must be a real, finite scalar.');
end
[a1, a2, b0, b1, b2] = srsCoefficients(fn, Q, dt);

y = y(:);
damage = zeros(size(a1));
for j = 1:numel(a1)
    response = filter([b0(j), b1(j), b2(j)], [1, -a1(j), -a2(j)], y);
    [~, ~, ~, ~, ~, ~, ~, damage(j)] = orbisk(response, 1, double(b));
end
end
