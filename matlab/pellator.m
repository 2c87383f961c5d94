%PELLATOR  Range-pair cycle count: 14-bin range table, damage sum, per-cycle lists.
%   [binLimits, binCycles, binAveAmp, binMaxAmp, binMinMean, binAveMean, ...
%    binMaxMean, binMinValley, binMaxPeak, damage, cycleAmp, cycleCount, ...
%    cycleMean, numCycles] = pellator(y, damageSwitch, b)
%
%   Counts the load cycles of the signal y by the range-pair method instead of
%   rainflow: pairs of neighbouring turning points are taken out as full cycles
%   whenever a range is not larger than the one after it, scanning from the
%   front; when a scan finds no pair, the remaining points are reversed and
%   scanned from the other end. Only full cycles are counted; the one or two
%   points left at the end are not (a monotonic signal gives no cycle, where
%   corvane gives a half cycle). The table, damage sum and turning-point rules
%   are those of corvane. All 14 outputs must be requested.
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
%                   14x1 each, per bin, as in corvane: cycles, mean and largest
%                   amplitude (U), smallest, mean and largest cycle mean (U;
%                   +1e20 and -1e20 in an empty bin 2 to 14), smallest valley
%                   and largest peak (U). Entry 1 (the bin that spans only 0)
%                   is 0 in every output, and so is every other statistic of
%                   an empty bin. Every binCycles entry is a whole number.
%     damage        1x1, U^b: sum of cycleAmp(i)^b; 0 unless damageSwitch > 0.
%     cycleAmp      1000000x1, U, amplitude (range/2) of pair i in counting order.
%     cycleCount    1000000x1, 1 for every counted pair.
%     cycleMean     1000000x1, U, mean (from+to)/2 of pair i.
%                   Entries from numCycles+1 on are 0.
%     numCycles     1x1, number of counted range pairs.
%
%   A pair of two equal turning points (the end of a final flat stretch) counts
%   as a cycle of range 0: it lands in entry 2 of the table (0 to 2.5 %), or in
%   the top entry when every counted range is 0, and adds 0^b to the damage sum
%   (1 when b = 0).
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
%     infinite amplitude, and then the damage sum is Inf for b > 0; a pair
%     with an infinite turning point has an infinite cycleMean.
%
%   Errors
%     pellator requires 3 inputs: y, damageSwitch, b.
%     Incorrect number of output arguments.          (not exactly 14 requested)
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
%     out = cell(1, 14);
%     [out{:}] = pellator(y, 1, 3);
%     out{14}             % 4 range pairs
%     out{10}             % damage 102.375
%     out{11}(1:4)'       % amplitudes 1.5 2 4 3
%
%   This file holds the help text; the function itself is the MEX file
%   pellator.mexw64 (MATLAB, 64-bit Windows), pellator.mexa64 (64-bit Linux) or
%   pellator.mex (GNU Octave) in the same folder.
%
%   See also corvane, lindquay, orbisk.
