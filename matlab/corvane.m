%CORVANE  Rainflow cycle count: 14-bin range table, damage sum, per-cycle lists.
%   [binLimits, binCycles, binAveAmp, binMaxAmp, binMinMean, binAveMean, ...
%    binMaxMean, binMinValley, binMaxPeak, damage, cycleAmp, cycleCount, ...
%    numCycles] = corvane(y, damageSwitch, b)
%
%   Reduces the signal y to its turning points, counts its load cycles by
%   rainflow (full cycles, and half cycles for the residue), sorts them into 14
%   range bins whose limits are fixed percentages of the largest counted range,
%   and forms the fatigue damage sum  sum(cycleCount .* cycleAmp.^b)  when asked.
%   All 13 outputs must be requested.
%
%   Inputs
%     y             the signal (stress, strain, acceleration, ...): a real, full
%                   double vector of n samples, 1 <= n <= 2147483647. Of a matrix
%                   the first max(rows, columns) elements in storage order are read.
%     damageSwitch  real double; the damage sum is formed when its first element
%                   is greater than 0, and is 0 otherwise.
%     b             real double; its first element is the exponent of the damage
%                   sum (the S-N slope), read only when damageSwitch > 0.
%
%   Outputs (all real double columns; units: U = the unit of y)
%     binLimits     15x1, U. Entry 1 is 0; entries 2..15 are the bin edges
%                   0, 2.5, 5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100 %
%                   of maxRange, the largest counted range. Bin k (entry k of the
%                   14x1 outputs) spans binLimits(k) to binLimits(k+1), both ends
%                   included; a range on an inner edge goes to the upper bin.
%                   Bin 1 (entry 1) spans only 0 and stays empty: entry 1
%                   of every per-bin output is 0.
%     binCycles     14x1, cycles in each bin (a full cycle 1, a half cycle 0.5).
%     binAveAmp     14x1, U, count-weighted mean amplitude (amplitude = range/2).
%     binMaxAmp     14x1, U, largest amplitude.
%     binMinMean    14x1, U, smallest cycle mean ((from+to)/2); +1e20 in an
%                   empty bin 2 to 14.
%     binAveMean    14x1, U, count-weighted mean of the cycle means.
%     binMaxMean    14x1, U, largest cycle mean; -1e20 in an empty bin 2 to 14.
%     binMinValley  14x1, U, smallest turning-point value of the bin's cycles.
%     binMaxPeak    14x1, U, largest turning-point value of the bin's cycles.
%                   In an empty bin all of these but binMinMean and binMaxMean
%                   are 0.
%     damage        1x1, U^b, sum of cycleCount(i) * cycleAmp(i)^b over all
%                   cycles; 0 unless damageSwitch > 0.
%     cycleAmp      1000000x1, U, amplitude of cycle i in counting order.
%     cycleCount    1000000x1, 1 for a full cycle, 0.5 for a half cycle.
%                   Entries from numCycles+1 on are 0.
%     numCycles     1x1, number of counted cycles and half cycles (each one).
%
%   Counting rules
%     Turning points are the first and last sample and every sample where the
%     signal reverses: the difference before it is non-zero and the first
%     non-zero difference after it (across a flat stretch) has the opposite sign,
%     or is NaN, or the flat stretch runs to the end. A flat step inside a ramp is
%     no turning point, so 0,1,1,2 gives one half cycle of range 2, not two of
%     range 1; a plateau at a peak counts once. Turning points and ranges are
%     kept in single precision; the rest is double.
%     The top bin also takes ranges equal to maxRange: the scaled edge
%     100*(maxRange/100) can fall one step below maxRange, and the largest
%     cycles would otherwise be left out of the table (y = [0 29] would give an
%     empty table with one cycle counted).
%
%   Beyond single precision
%     Turning points and ranges are single precision: a sample beyond
%     +-3.4e38 becomes +-Inf, and so does a range that overflows it (from -3e38
%     to 3e38, say). maxRange is then Inf, so binLimits(2) is NaN (0 times Inf)
%     and binLimits(3:15) are Inf: the infinite ranges go to the top bin, and
%     every finite range falls in no bin, though it is still counted in
%     numCycles, the lists and the damage sum. An infinite range has an
%     infinite amplitude, and then the damage sum is Inf for b > 0.
%
%   Errors
%     corvane requires 3 inputs: y, damageSwitch, b.
%     Incorrect number of output arguments.          (not exactly 13 requested)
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
%     [lim, cyc, aAmp, mAmp, mnM, aM, mxM, vMin, pMax, D, amp, cnt, N] = ...
%         corvane(y, 1, 3);
%     N            % 7 cycles and half cycles
%     D            % 136.75 = sum(cnt .* amp.^3)
%     [lim(1:14) lim(2:15) cyc]     % the bin table
%
%   This file holds the help text; the function itself is the MEX file
%   corvane.mexw64 (MATLAB, 64-bit Windows), corvane.mexa64 (64-bit Linux) or
%   corvane.mex (GNU Octave) in the same folder.
%
%   See also lindquay, orbisk, pellator, fatigueDamageSpectrum.
