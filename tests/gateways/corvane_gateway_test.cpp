// corvane through the test host: argument counts, bad inputs, output shapes, the worked
// examples end to end, storage order, and the cycle limit.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gateway_files.h"
#include "harness.h"
#include "test_signals.h"

namespace fsx::gatewaytest {
namespace {

using testhost::ArrayPtr;
using testhost::CallResult;
using testhost::ClassId;
using testhost::Storage;

enum Output {
    binLimits,
    binCycles,
    binAveAmp,
    binMaxAmp,
    binMinMean,
    binAveMean,
    binMaxMean,
    binMinValley,
    binMaxPeak,
    damage,
    cycleAmp,
    cycleCount,
    numCycles,
    kOutputCount
};

constexpr std::size_t kListRows = 1000000;
// clang-format off
constexpr std::size_t kRows[kOutputCount] = {15, 14, 14, 14, 14, 14, 14, 14, 14, 1,
                                             kListRows, kListRows, 1};
// clang-format on
constexpr double kSentinel = 1e20;
const char* const kOutputCountMessage = "Incorrect number of output arguments.";
const char* const kInputCountMessage = "corvane requires 3 inputs: y, damageSwitch, b.";

using Outputs = std::vector<std::vector<double>>;

class CorvaneGateway : public ::testing::Test {
  protected:
    static const testhost::MexFile& corvane() {
        static const testhost::MexFile file(mexPath("corvane"));
        return file;
    }

    static CallResult call(int nlhs, const std::vector<const mxArray*>& inputs) {
        return callMex(corvane(), nlhs, inputs);
    }

    // The 13 outputs of a call that must succeed (empty after a reported failure).
    static Outputs run(const mxArray* y, const mxArray* damageSwitch, const mxArray* b) {
        CallResult result = call(kOutputCount, {y, damageSwitch, b});
        if (!result.succeeded()) {
            ADD_FAILURE() << (result.error ? result.error->message : result.escapedException);
            return {};
        }
        Outputs outputs;
        for (const ArrayPtr& out : result.outputs)
            outputs.push_back(testhost::realValues(out.get()));
        return outputs;
    }

    static Outputs run(const std::vector<double>& y, double damageSwitch, double b) {
        ArrayPtr signal = testhost::doubleColumn(y);
        ArrayPtr sw = testhost::doubleScalar(damageSwitch);
        ArrayPtr exponent = testhost::doubleScalar(b);
        return run(signal.get(), sw.get(), exponent.get());
    }

    // A failed call: its message, and proof that it left no array behind.
    static void expectFailure(const CallResult& result, const std::string& message,
                              std::size_t liveBefore, std::size_t created) {
        ASSERT_TRUE(result.error.has_value()) << result.escapedException;
        EXPECT_EQ(result.error->message, message);
        EXPECT_EQ(result.arraysCreated, created);
        EXPECT_TRUE(result.outputs.empty());
        EXPECT_EQ(testhost::liveArrayCount(), liveBefore);
    }
};

// Bins 1 to 13 that received no record, and bin 0, read as an empty table does.
void expectEmptyBins(const Outputs& out, const std::vector<int>& bins) {
    for (int bin : bins) {
        SCOPED_TRACE("bin " + std::to_string(bin));
        const double minMean = bin == 0 ? 0.0 : kSentinel;
        EXPECT_EQ(out[binCycles][bin], 0.0);
        EXPECT_EQ(out[binAveAmp][bin], 0.0);
        EXPECT_EQ(out[binMaxAmp][bin], 0.0);
        EXPECT_EQ(out[binMinMean][bin], minMean);
        EXPECT_EQ(out[binAveMean][bin], 0.0);
        EXPECT_EQ(out[binMaxMean][bin], -minMean);
        EXPECT_EQ(out[binMinValley][bin], 0.0);
        EXPECT_EQ(out[binMaxPeak][bin], 0.0);
    }
}

// cycles, aveAmp, maxAmp, minMean, aveMean, maxMean, minValley, maxPeak of one bin.
void expectBin(const Outputs& out, int bin, const std::vector<double>& expected) {
    SCOPED_TRACE("bin " + std::to_string(bin));
    for (int k = 0; k < 8; ++k)
        EXPECT_DOUBLE_EQ(out[binCycles + k][bin], expected[k]) << "field " << k;
}

void expectListsBeginWith(const Outputs& out, const std::vector<double>& amps,
                          const std::vector<double>& counts) {
    for (std::size_t i = 0; i < amps.size(); ++i) {
        EXPECT_EQ(out[cycleAmp][i], amps[i]) << "record " << i;
        EXPECT_EQ(out[cycleCount][i], counts[i]) << "record " << i;
    }
    for (std::size_t i = amps.size(); i < kListRows; ++i) {
        if (out[cycleAmp][i] != 0.0 || out[cycleCount][i] != 0.0) {
            ADD_FAILURE() << "list entry " << i << " written beyond the records";
            break;
        }
    }
}

TEST_F(CorvaneGateway, WrongArgumentCountsFailBeforeAnyOutputExists) {
    struct Case {
        int nlhs;
        int nrhs;
        const char* message;
    };
    const Case cases[] = {
        {13, 0, kInputCountMessage},  {13, 2, kInputCountMessage},  {13, 4, kInputCountMessage},
        {12, 2, kInputCountMessage},  // both wrong: the input count is reported
        {12, 3, kOutputCountMessage}, {14, 3, kOutputCountMessage}, {0, 3, kOutputCountMessage},
        {1, 3, kOutputCountMessage},
    };
    ArrayPtr arg = testhost::doubleScalar(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nlhs << " outputs, " << c.nrhs << " inputs");
        const std::size_t liveBefore = testhost::liveArrayCount();
        std::vector<const mxArray*> inputs(static_cast<std::size_t>(c.nrhs), arg.get());
        expectFailure(call(c.nlhs, inputs), c.message, liveBefore, 0);
    }
}

TEST_F(CorvaneGateway, BadInputsAreRejectedBeforeAnyOutputExists) {
    struct Case {
        const char* label;
        int position;  // 0 y, 1 damageSwitch, 2 b
        ArrayPtr input;
        const char* message;
    };
    const Storage complex{true, false, true};
    const Storage sparse{false, true, true};
    const Storage shapeOnly{false, false, false};
    Case cases[] = {
        {"single y", 0, testhost::makeArray(ClassId::singleClass, {1, 9}),
         "Input y must be a double array."},
        {"int32 y", 0, testhost::makeArray(ClassId::int32Class, {9, 1}),
         "Input y must be a double array."},
        {"uint8 y", 0, testhost::makeArray(ClassId::uint8Class, {9, 1}),
         "Input y must be a double array."},
        {"logical y", 0, testhost::makeArray(ClassId::logicalClass, {1, 9}),
         "Input y must be a double array."},
        {"char y", 0, testhost::makeArray(ClassId::charClass, {1, 9}),
         "Input y must be a double array."},
        {"cell y", 0, testhost::makeArray(ClassId::cellClass, {1, 9}),
         "Input y must be a double array."},
        {"struct y", 0, testhost::makeArray(ClassId::structClass, {1, 1}),
         "Input y must be a double array."},
        {"complex y", 0, testhost::makeArray(ClassId::doubleClass, {1, 9}, complex),
         "Input y must be real, not complex."},
        {"sparse y", 0, testhost::makeArray(ClassId::doubleClass, {9, 1}, sparse),
         "Input y must be a full array, not sparse."},
        {"0x0 y", 0, testhost::makeArray(ClassId::doubleClass, {0, 0}),
         "The signal y must have at least one sample."},
        {"0x5 y, n = 5 but no data", 0, testhost::makeArray(ClassId::doubleClass, {0, 5}),
         "The signal y must have at least one sample."},
        {"2^31 columns", 0, testhost::makeArray(ClassId::doubleClass, {1, 2147483648u}, shapeOnly),
         "The signal y has more than 2147483647 samples."},
        {"2^31 rows", 0, testhost::makeArray(ClassId::doubleClass, {2147483648u, 1}, shapeOnly),
         "The signal y has more than 2147483647 samples."},
        {"int8 switch", 1, testhost::makeArray(ClassId::int8Class, {1, 1}),
         "Input damageSwitch must be a double array."},
        {"char switch", 1, testhost::makeArray(ClassId::charClass, {1, 1}),
         "Input damageSwitch must be a double array."},
        {"complex switch", 1, testhost::makeArray(ClassId::doubleClass, {1, 1}, complex),
         "Input damageSwitch must be real, not complex."},
        {"sparse switch", 1, testhost::makeArray(ClassId::doubleClass, {1, 1}, sparse),
         "Input damageSwitch must be a full array, not sparse."},
        {"empty switch", 1, testhost::makeArray(ClassId::doubleClass, {0, 0}),
         "Input damageSwitch must not be empty."},
        {"single b", 2, testhost::makeArray(ClassId::singleClass, {1, 1}),
         "Input b must be a double array."},
        {"logical b", 2, testhost::makeArray(ClassId::logicalClass, {1, 1}),
         "Input b must be a double array."},
        {"cell b", 2, testhost::makeArray(ClassId::cellClass, {1, 1}),
         "Input b must be a double array."},
        {"complex b", 2, testhost::makeArray(ClassId::doubleClass, {1, 1}, complex),
         "Input b must be real, not complex."},
        {"sparse b", 2, testhost::makeArray(ClassId::doubleClass, {1, 1}, sparse),
         "Input b must be a full array, not sparse."},
        {"empty b", 2, testhost::makeArray(ClassId::doubleClass, {1, 0}),
         "Input b must not be empty."},
    };
    ArrayPtr y = testhost::doubleColumn({0, 1, 0});
    ArrayPtr one = testhost::doubleScalar(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<const mxArray*> inputs = {y.get(), one.get(), one.get()};
        inputs[static_cast<std::size_t>(c.position)] = c.input.get();
        const std::size_t liveBefore = testhost::liveArrayCount();
        expectFailure(call(kOutputCount, inputs), c.message, liveBefore, 0);
    }
}

TEST_F(CorvaneGateway, OutputsAreRealDoubleColumnsOfTheirSizes) {
    ArrayPtr y = testhost::doubleRow({0, 2, 1, 3});
    ArrayPtr one = testhost::doubleScalar(1.0);
    CallResult result = call(kOutputCount, {y.get(), one.get(), one.get()});
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.arraysCreated, static_cast<std::size_t>(kOutputCount));
    EXPECT_EQ(result.strayArrays, 0u);
    ASSERT_EQ(result.outputs.size(), static_cast<std::size_t>(kOutputCount));
    for (int i = 0; i < kOutputCount; ++i) {
        SCOPED_TRACE("output " + std::to_string(i + 1));
        const mxArray* out = result.outputs[i].get();
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(mxIsDouble(out));
        EXPECT_FALSE(mxIsComplex(out));
        EXPECT_FALSE(mxIsSparse(out));
        EXPECT_EQ(mxGetM(out), kRows[i]);
        EXPECT_EQ(mxGetN(out), 1u);
    }
}

TEST_F(CorvaneGateway, WorkedExampleEndToEnd) {
    const std::vector<double> y = {-2, 1, -3, 5, -1, 3, -4, 4, -2};
    const Outputs out = run(y, 1.0, 3.0);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(kOutputCount));

    EXPECT_EQ(out[numCycles][0], 7.0);
    EXPECT_EQ(out[damage][0], 136.75);
    const std::vector<double> limits = {0,   0,   0.225, 0.45, 0.9, 1.35, 1.8, 2.7,
                                        3.6, 4.5, 5.4,   6.3,  7.2, 8.1,  9};
    for (std::size_t i = 0; i < limits.size(); ++i)
        EXPECT_DOUBLE_EQ(out[binLimits][i], limits[i]) << i;
    expectBin(out, 7, {0.5, 1.5, 1.5, -0.5, -0.5, -0.5, -2, 1});
    expectBin(out, 8, {1.5, 2, 2, -1, 1.0 / 3.0, 1, -3, 3});
    expectBin(out, 10, {0.5, 3, 3, 1, 1, 1, -2, 4});
    expectBin(out, 12, {1, 4, 4, 0, 0.5, 1, -4, 5});
    expectBin(out, 13, {0.5, 4.5, 4.5, 0.5, 0.5, 0.5, -4, 5});
    expectEmptyBins(out, {0, 1, 2, 3, 4, 5, 6, 9, 11});
    expectListsBeginWith(out, {1.5, 2, 2, 4, 4.5, 4, 3}, {0.5, 0.5, 1, 0.5, 0.5, 0.5, 0.5});

    // The switch decides the damage sum alone.
    const Outputs off = run(y, 0.0, 3.0);
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off[damage][0], 0.0);
    for (int i = 0; i < kOutputCount; ++i) {
        if (i != damage) {
            EXPECT_EQ(off[i], out[i]) << "output " << i + 1;
        }
    }
}

TEST_F(CorvaneGateway, OnlyTheFirstElementsOfSwitchAndExponentAreRead) {
    ArrayPtr y = testhost::doubleColumn({-2, 1, -3, 5, -1, 3, -4, 4, -2});
    ArrayPtr sw = testhost::doubleRow({1, 0, 0});
    ArrayPtr b = testhost::doubleArray({2, 2}, {3, 7, 9, 11});
    const Outputs out = run(y.get(), sw.get(), b.get());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[damage][0], 136.75);
}

TEST_F(CorvaneGateway, OneHalfCycleFromTwoSamples) {
    const Outputs out = run({0, 1}, 1.0, 2.0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[numCycles][0], 1.0);
    EXPECT_EQ(out[damage][0], 0.125);
    EXPECT_DOUBLE_EQ(out[binLimits][14], 1.0);
    EXPECT_DOUBLE_EQ(out[binLimits][13], 0.9);
    expectBin(out, 13, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 1});
    expectEmptyBins(out, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    expectListsBeginWith(out, {0.5}, {0.5});
}

TEST_F(CorvaneGateway, NoCycleFromOneSampleOrAConstantSignal) {
    const std::vector<std::vector<double>> signals = {{5}, {2, 2, 2, 2, 2}};
    for (const std::vector<double>& y : signals) {
        SCOPED_TRACE(testing::Message() << y.size() << " samples");
        const Outputs out = run(y, 1.0, 3.0);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[numCycles][0], 0.0);
        EXPECT_EQ(out[damage][0], 0.0);
        EXPECT_EQ(out[binLimits], std::vector<double>(15, 0.0));
        expectEmptyBins(out, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
        expectListsBeginWith(out, {}, {});
    }
}

TEST_F(CorvaneGateway, RowAndColumnGiveTheSameBits) {
    const std::vector<double> y = randomSignal(5000, 11);
    ArrayPtr row = testhost::doubleRow(y);
    ArrayPtr column = testhost::doubleColumn(y);
    ArrayPtr sw = testhost::doubleScalar(1.0);
    ArrayPtr b = testhost::doubleScalar(3.5);
    const Outputs fromRow = run(row.get(), sw.get(), b.get());
    const Outputs fromColumn = run(column.get(), sw.get(), b.get());
    ASSERT_FALSE(fromRow.empty());
    EXPECT_GT(fromRow[numCycles][0], 1000.0);
    EXPECT_EQ(fromRow, fromColumn);
}

TEST_F(CorvaneGateway, AnArrayGivesItsFirstNElementsInStorageOrder) {
    // The elements after the first n would add large cycles if they were read.
    const std::vector<double> tail = {50, -50, 40, -40, 30, -30, 20, -20};
    struct Case {
        const char* label;
        std::vector<std::size_t> dims;
        std::vector<double> head;  // the first n = max(rows, columns) elements
    };
    const Case cases[] = {
        {"3x4 matrix, n = 4", {3, 4}, {0, 3, 1, 2}},
        {"2x3x2 array, n = 6", {2, 3, 2}, {0, 3, 1, 2, -1, 4}},
    };
    ArrayPtr sw = testhost::doubleScalar(1.0);
    ArrayPtr b = testhost::doubleScalar(3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<double> all = c.head;
        all.insert(all.end(), tail.begin(), tail.end());
        ArrayPtr array = testhost::doubleArray(c.dims, all);
        ArrayPtr head = testhost::doubleColumn(c.head);
        const Outputs fromArray = run(array.get(), sw.get(), b.get());
        ASSERT_FALSE(fromArray.empty());
        EXPECT_EQ(fromArray, run(head.get(), sw.get(), b.get()));
        EXPECT_LE(fromArray[binLimits][14], 5.0);
    }
}

TEST_F(CorvaneGateway, OneMillionRecordsAreAccepted) {
    const Outputs out = run(alternatingSignal(kListRows + 1), 1.0, 2.0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[numCycles][0], 1e6);
    EXPECT_EQ(out[cycleAmp], std::vector<double>(kListRows, 0.5));
    EXPECT_EQ(out[cycleCount], std::vector<double>(kListRows, 0.5));
    EXPECT_EQ(out[binCycles][13], 5e5);
    EXPECT_EQ(out[damage][0], 1e6 * 0.25 * 0.5);
}

TEST_F(CorvaneGateway, OneMillionAndOneRecordsFailAndLeaveNothing) {
    ArrayPtr y = testhost::doubleColumn(alternatingSignal(kListRows + 2));
    ArrayPtr one = testhost::doubleScalar(1.0);
    const std::size_t liveBefore = testhost::liveArrayCount();
    // The outputs exist when the computation reports; the host frees them.
    expectFailure(call(kOutputCount, {y.get(), one.get(), one.get()}),
                  "Number of cycles is > 1 million.", liveBefore, kOutputCount);
}

}  // namespace
}  // namespace fsx::gatewaytest
