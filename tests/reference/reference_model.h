#pragma once

// A deliberately literal model of the cycle counting: erase in place, restart every scan at
// the front, try the bins one by one. Slow and obvious; the engine is tested against it.

#include <cstdint>
#include <vector>

namespace fsx::reference {

inline constexpr std::int32_t kListLength = 1000000;

struct Record {
    double range;
    double count;
    double from;
    double to;
};

struct Counting {
    std::vector<Record> records;
    float maxRange = 0.0f;
    // The per-cycle lists, as long as the records but never longer than kListLength.
    std::vector<double> cycleAmp;
    std::vector<double> cycleCount;
    std::vector<double> cycleMean;
};

struct Bins {
    double limits[15] = {};
    double cycles[14] = {};
    double aveAmp[14] = {};
    double maxAmp[14] = {};
    double minMean[14] = {};
    double aveMean[14] = {};
    double maxMean[14] = {};
    double minValley[14] = {};
    double maxPeak[14] = {};
};

// Turning points, with a flat step inside a ramp taken as no turning point.
std::vector<float> turningPoints(const std::vector<double>& y);

// Rainflow counting of the points (a copy: it is consumed).
Counting rainflow(std::vector<float> points);

// Range-pair counting of the points, with the reversal when a scan finds nothing.
Counting rangePairs(std::vector<float> points);

// Bin limits and statistics; the top bin also takes ranges equal to maxRange.
// Without mean extremes, minMean and maxMean stay 0 and are not touched.
Bins rangeBins(const std::vector<Record>& records, float maxRange, bool keepMeanExtremes = true);

double damage(const std::vector<Record>& records, double damageSwitch, double b);

}  // namespace fsx::reference
