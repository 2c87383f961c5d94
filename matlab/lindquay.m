%LINDQUAY  Rainflow cycle count with the mean, maximum and minimum of every cycle.
%   [binLimits, binCycles, binAveAmp, binMaxAmp, binMinMean, binAveMean, ...
%    binMaxMean, binMinValley, binMaxPeak, damage, cycleAmp, cycleCount, ...
%    cycleMean, cycleMax, cycleMin, numCycles] = lindquay(y, damageSwitch, b)
%
%   Counts the load cycles of y by rainflow exactly as corvane does and also
%   returns where each counted cycle lies: its mean, maximum and minimum.
%   Outputs 1 to 12 and numCycles equal the 13 outputs of corvane for the same
%   inputs. All 16 outputs must be requested.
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
%                   80, 90, 100 % of the largest counted range.
%     binCycles ... binMaxPeak
%                   14x1 each, per bin, as in corvane: cycles (full 1, half
%                   0.5), mean and largest amplitude (U), smallest, mean and
%                   largest cycle mean (U; +1e20 and -1e20 in an empty bin
%                   2 to 14), smallest valley and largest peak (U). Entry 1
%                   (the bin that spans only 0) is 0 in every output, and so
%                   is every other statistic of an empty bin.
%     damage        1x1, U^b: sum of cycleCount(i)*cycleAmp(i)^b; 0 unless
%                   damageSwitch > 0.
%     cycleAmp      1000000x1, U, amplitude (range/2) of cycle i in counting
%                   order, from the single-precision range.
%     cycleCount    1000000x1, 1 for a full cycle, 0.5 for a half cycle.
%     cycleMean     1000000x1, U, (from+to)/2 of cycle i.
%     cycleMax      1000000x1, U, the larger of its two turning points.
%     cycleMin      1000000x1, U, the smaller of its two turning points.
%                   Entries from numCycles+1 on are 0. cycleMax - cycleMin and
%                   2*cycleAmp agree to single precision.
%     numCycles     1x1, number of counted cycles and half cycles.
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
%     numCycles, the lists and the damage sum. An infinite range has an
%     infinite amplitude, and then the damage sum is Inf for b > 0; a cycle
%     from or to an infinite turning point has an infinite cycleMean and
%     cycleMax or cycleMin.
%
%   Errors
%     lindquay requires 3 inputs: y, damageSwitch, b.
%     Incorrect number of output arguments.          (not exactly 16 requested)
%     Input y must be a double array.                (also for damageSwitch, b)
%     Input y must be real, not complex.             (also for damageSwitch, b)
%     Input y must be a full array, not sparse.      (also for damageSwitch, b)
%     The signal y must have at least one sample.
%     The signal y has more than 2147483647 samples.
%     Input damageSwitch must not be empty.          (also for b)
%     Number of cycles is > 1 million.               (the lists hold 1000000)
%     Out of memory: the signal needs more working memory than is available.
%
%   Example
%     y = [-2 1 -3 5 -1 3 -4 4 -2];
%     out = cell(1, 16);
%     [out{:}] = lindquay(y, 1, 3);
%     n = out{16};                            % 7
%     [out{13}(1:n) out{14}(1:n) out{15}(1:n)] % mean, max, min per cycle
%
%   This file holds the help text; the function itself is the MEX file
%   lindquay.mexw64 (MATLAB, 64-bit Windows), lindquay.mexa64 (64-bit Linux) or
%   lindquay.mex (GNU Octave) in the same folder.
%
%   See also corvane, orbisk, pellator.
