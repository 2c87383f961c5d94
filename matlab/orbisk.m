%ORBISK  Rainflow range table and damage sum only, with no cycle limit.
%   [binLimits, binCycles, binAveAmp, binMaxAmp, binAveMean, binMinValley, ...
%    binMaxPeak, damage] = orbisk(y, damageSwitch, b)
%
%   The lean rainflow function: counts the load cycles of y exactly as corvane
%   does but returns only the range table and the damage sum, nothing per cycle.
%   A loop can therefore call it once per response signal (for example once per
%   natural frequency of a fatigue damage spectrum) without creating
%   million-entry lists each time, and any number of cycles is accepted. For
%   signals corvane accepts, the eight outputs equal outputs 1, 2, 3, 4, 6, 8, 9
%   and 10 of corvane bit for bit. All 8 outputs must be requested.
%
%   Inputs
%     y             the signal: a real, full double vector of n samples,
%                   1 <= n <= 2147483647 (of a matrix, the first
%                   max(rows, columns) elements in storage order).
%     damageSwitch  real double; the damage sum is formed when its first element
%                   is greater than 0.
%     b             real double; its first element is the damage exponent.
%
%   Outputs (real double columns; U = the unit of y)
%     binLimits     15x1, U: 0, then 0, 2.5, 5, 10, 15, 20, 30, 40, 50, 60, 70,
%                   80, 90, 100 % of the largest counted range. Bin k spans
%                   binLimits(k) to binLimits(k+1); bin 1 spans only 0 and
%                   stays empty.
%     binCycles     14x1, cycles per bin (a full cycle 1, a half cycle 0.5).
%     binAveAmp     14x1, U, count-weighted mean amplitude (range/2).
%     binMaxAmp     14x1, U, largest amplitude.
%     binAveMean    14x1, U, count-weighted mean of the cycle means.
%     binMinValley  14x1, U, smallest turning-point value of the bin's cycles.
%     binMaxPeak    14x1, U, largest turning-point value of the bin's cycles.
%                   Every entry of an empty bin is 0.
%     damage        1x1, U^b: sum over all cycles of count * amplitude^b; 0
%                   unless damageSwitch > 0.
%
%   Counting rules
%     As in corvane: a sample is a turning point only where the signal reverses
%     (a flat step inside a ramp is none; a plateau at a peak counts once), and
%     the top bin also takes ranges equal to the largest range, which the scaled
%     edge 100*(maxRange/100) can fall one step below.
%
%   Beyond single precision
%     Turning points and ranges are single precision: a sample beyond
%     +-3.4e38 becomes +-Inf, and so does a range that overflows it (from -3e38
%     to 3e38, say). maxRange is then Inf, so binLimits(2) is NaN (0 times Inf)
%     and binLimits(3:15) are Inf: the infinite ranges go to the top bin, and
%     every finite range falls in no bin, though it is still counted in
%     the damage sum. An infinite range has an infinite amplitude, and then
%     the damage sum is Inf for b > 0.
%
%   Errors
%     orbisk requires 3 inputs: y, damageSwitch, b.
%     Incorrect number of output arguments.          (not exactly 8 requested)
%     Input y must be a double array.                (also for damageSwitch, b)
%     Input y must be real, not complex.             (also for damageSwitch, b)
%     Input y must be a full array, not sparse.      (also for damageSwitch, b)
%     The signal y must have at least one sample.
%     The signal y has more than 2147483647 samples.
%     Input damageSwitch must not be empty.          (also for b)
%     Out of memory: the signal needs more working memory than is available.
%
%   Example
%     y = [0 1];
%     [lim, cyc, aAmp, mAmp, aMean, vMin, pMax, D] = orbisk(y, 1, 2);
%     cyc(14)     % 0.5: one half cycle of range 1, in the top bin
%     D           % 0.125 = 0.5 * 0.5^2
%
%   This file holds the help text; the function itself is the MEX file
%   orbisk.mexw64 (MATLAB, 64-bit Windows), orbisk.mexa64 (64-bit Linux) or
%   orbisk.mex (GNU Octave) in the same folder.
%
%   See also fatigueDamageSpectrum, corvane, lindquay, pellator.
