// pellator, lindquay and orbisk through the test host: argument counts, bad inputs, output
// shapes, a worked example each, agreement with corvane, and the cycle limit.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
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

using Outputs = std::vector<std::vector<double>>;

constexpr std::size_t kList = 1000000;
constexpr double kSentinel = 1e20;
const char* const kOutputCountMessage = "Incorrect number of output arguments.";
const char* const kCycleLimitMessage = "Number of cycles is > 1 million.";

struct CycleFunction {
    const char* name;
    std::vector<std::size_t> rows;  // of every output, in output order
    std::vector<int> wrongOutputCounts;
    int damage;     // position of the damage sum
    int numCycles;  // position of the record count, -1 when not returned

    int outputs() const { return static_cast<int>(rows.size()); }
    std::string inputCountMessage() const {
        return std::string(name) + " requires 3 inputs: y, damageSwitch, b.";
    }
};

const CycleFunction kPellator{
    "pellator", {15, 14, 14, 14, 14, 14, 14, 14, 14, 1, kList, kList, kList, 1}, {13, 16}, 9, 13};
const CycleFunction kLindquay{
    "lindquay",
    {15, 14, 14, 14, 14, 14, 14, 14, 14, 1, kList, kList, kList, kList, kList, 1},
    {13, 15, 17},
    9,
    15};
const CycleFunction kOrbisk{"orbisk", {15, 14, 14, 14, 14, 14, 14, 1}, {7, 13}, 7, -1};
const CycleFunction kCorvane{
    "corvane", {15, 14, 14, 14, 14, 14, 14, 14, 14, 1, kList, kList, 1}, {}, 9, 12};

// Test names and failure messages show the function by its name.
void PrintTo(const CycleFunction& function, std::ostream* os) { *os << function.name; }

const testhost::MexFile& mexFile(const CycleFunction& function) {
    static const testhost::MexFile pellator(mexPath("pellator")), lindquay(mexPath("lindquay")),
        orbisk(mexPath("orbisk")), corvane(mexPath("corvane"));
    const std::string name = function.name;
    return name == "pellator"   ? pellator
           : name == "lindquay" ? lindquay
           : name == "orbisk"   ? orbisk
                                : corvane;
}

CallResult call(const CycleFunction& function, int nlhs,
                const std::vector<const mxArray*>& inputs) {
    return callMex(mexFile(function), nlhs, inputs);
}

// All outputs of a call that must succeed (empty after a reported failure).
Outputs run(const CycleFunction& function, const mxArray* y, double damageSwitch, double b) {
    ArrayPtr sw = testhost::doubleScalar(damageSwitch);
    ArrayPtr exponent = testhost::doubleScalar(b);
    const CallResult result = call(function, function.outputs(), {y, sw.get(), exponent.get()});
    if (!result.succeeded()) {
        ADD_FAILURE() << function.name << ": "
                      << (result.error ? result.error->message : result.escapedException);
        return {};
    }
    Outputs outputs;
    for (const ArrayPtr& out : result.outputs) outputs.push_back(testhost::realValues(out.get()));
    return outputs;
}

Outputs run(const CycleFunction& function, const std::vector<double>& y, double damageSwitch,
            double b) {
    ArrayPtr signal = testhost::doubleColumn(y);
    return run(function, signal.get(), damageSwitch, b);
}

// A failed call: its message, and proof that it left no array behind.
void expectFailure(const CallResult& result, const std::string& message, std::size_t liveBefore,
                   std::size_t created) {
    ASSERT_TRUE(result.error.has_value()) << result.escapedException;
    EXPECT_EQ(result.error->message, message);
    EXPECT_EQ(result.arraysCreated, created);
    EXPECT_TRUE(result.outputs.empty());
    EXPECT_EQ(testhost::liveArrayCount(), liveBefore);
}

// Row `row` of the outputs first..last: one bin across the per-bin outputs.
std::vector<double> across(const Outputs& out, int first, int last, std::size_t row) {
    std::vector<double> values;
    for (int o = first; o <= last; ++o) values.push_back(out[o][row]);
    return values;
}

// The first entries of a list, and a check that nothing after them was written.
void expectListBeginsWith(const Outputs& out, int list, const std::vector<double>& head) {
    SCOPED_TRACE("output " + std::to_string(list + 1));
    ASSERT_EQ(out[list].size(), kList);
    EXPECT_EQ(std::vector<double>(out[list].begin(), out[list].begin() + head.size()), head);
    for (std::size_t i = head.size(); i < kList; ++i) {
        if (out[list][i] != 0.0) {
            ADD_FAILURE() << "list entry " << i << " written beyond the records";
            break;
        }
    }
}

class CycleFunctionGateway : public ::testing::TestWithParam<CycleFunction> {};

TEST_P(CycleFunctionGateway, WrongArgumentCountsFailBeforeAnyOutputExists) {
    const CycleFunction& f = GetParam();
    struct Case {
        int nlhs, nrhs;
        std::string message;
    };
    std::vector<Case> cases = {{f.outputs(), 0, f.inputCountMessage()},
                               {f.outputs(), 2, f.inputCountMessage()},
                               {f.outputs(), 4, f.inputCountMessage()},
                               {f.outputs() - 1, 2, f.inputCountMessage()},  // input count first
                               {0, 3, kOutputCountMessage},
                               {1, 3, kOutputCountMessage}};
    for (int nlhs : f.wrongOutputCounts) cases.push_back({nlhs, 3, kOutputCountMessage});
    ArrayPtr arg = testhost::doubleScalar(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nlhs << " outputs, " << c.nrhs << " inputs");
        const std::size_t liveBefore = testhost::liveArrayCount();
        const std::vector<const mxArray*> inputs(static_cast<std::size_t>(c.nrhs), arg.get());
        expectFailure(call(f, c.nlhs, inputs), c.message, liveBefore, 0);
    }
}

TEST_P(CycleFunctionGateway, BadInputsMeetTheSharedCheckBeforeAnyOutputExists) {
    const CycleFunction& f = GetParam();
    struct Case {
        int position;  // 0 y, 1 damageSwitch, 2 b
        ArrayPtr input;
        const char* message;
    };
    const Storage complex{true, false, true};
    const Storage sparse{false, true, true};
    const Storage shapeOnly{false, false, false};
    const Case cases[] = {
        {0, testhost::makeArray(ClassId::singleClass, {1, 9}), "Input y must be a double array."},
        {0, testhost::makeArray(ClassId::cellClass, {1, 9}), "Input y must be a double array."},
        {0, testhost::makeArray(ClassId::doubleClass, {1, 9}, complex),
         "Input y must be real, not complex."},
        {0, testhost::makeArray(ClassId::doubleClass, {9, 1}, sparse),
         "Input y must be a full array, not sparse."},
        {0, testhost::makeArray(ClassId::doubleClass, {0, 5}),
         "The signal y must have at least one sample."},
        {0, testhost::makeArray(ClassId::doubleClass, {2147483648u, 1}, shapeOnly),
         "The signal y has more than 2147483647 samples."},
        {1, testhost::makeArray(ClassId::int8Class, {1, 1}),
         "Input damageSwitch must be a double array."},
        {1, testhost::makeArray(ClassId::doubleClass, {0, 0}),
         "Input damageSwitch must not be empty."},
        {2, testhost::makeArray(ClassId::doubleClass, {1, 1}, complex),
         "Input b must be real, not complex."},
        {2, testhost::makeArray(ClassId::doubleClass, {1, 0}), "Input b must not be empty."},
    };
    ArrayPtr y = testhost::doubleColumn({0, 3, 1});
    ArrayPtr one = testhost::doubleScalar(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<const mxArray*> inputs = {y.get(), one.get(), one.get()};
        inputs[static_cast<std::size_t>(c.position)] = c.input.get();
        const std::size_t liveBefore = testhost::liveArrayCount();
        expectFailure(call(f, f.outputs(), inputs), c.message, liveBefore, 0);
    }
}

TEST_P(CycleFunctionGateway, OutputsAreRealDoubleColumnsOfTheirSizes) {
    const CycleFunction& f = GetParam();
    ArrayPtr y = testhost::doubleRow({0, 2, 1, 3});
    ArrayPtr one = testhost::doubleScalar(1.0);
    const CallResult result = call(f, f.outputs(), {y.get(), one.get(), one.get()});
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.arraysCreated, f.rows.size());
    EXPECT_EQ(result.strayArrays, 0u);
    ASSERT_EQ(result.outputs.size(), f.rows.size());
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        SCOPED_TRACE("output " + std::to_string(i + 1));
        const mxArray* out = result.outputs[i].get();
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(mxIsDouble(out));
        EXPECT_FALSE(mxIsComplex(out));
        EXPECT_FALSE(mxIsSparse(out));
        EXPECT_EQ(mxGetM(out), f.rows[i]);
        EXPECT_EQ(mxGetN(out), 1u);
    }
}

TEST_P(CycleFunctionGateway, RowColumnAndMatrixGiveTheSameBits) {
    const CycleFunction& f = GetParam();
    const std::vector<double> y = randomSignal(4000, 5);
    ArrayPtr row = testhost::doubleRow(y);
    ArrayPtr column = testhost::doubleColumn(y);
    // A 3 x 4000 matrix: n = 4000, so its first 4000 elements in storage order are read.
    std::vector<double> matrix = y;
    matrix.resize(3 * y.size(), 1e6);
    ArrayPtr wide = testhost::doubleArray({3, y.size()}, matrix);
    const Outputs fromColumn = run(f, column.get(), 1, 2.5);
    ASSERT_FALSE(fromColumn.empty());
    EXPECT_GT(fromColumn[f.damage][0], 1e4);  // thousands of cycles of amplitudes up to 100
    EXPECT_EQ(run(f, row.get(), 1, 2.5), fromColumn);
    EXPECT_EQ(run(f, wide.get(), 1, 2.5), fromColumn);
}

INSTANTIATE_TEST_SUITE_P(Functions, CycleFunctionGateway,
                         ::testing::Values(kPellator, kLindquay, kOrbisk),
                         [](const ::testing::TestParamInfo<CycleFunction>& info) {
                             return std::string(info.param.name);
                         });

// Output positions of pellator.
enum PellatorOutput { pCycles = 1, pMaxPeak = 8, pDamage, pAmp, pCount, pMean, pNumCycles };

TEST(PellatorGateway, WorkedExampleEndToEnd) {
    const Outputs out = run(kPellator, {-2, 1, -3, 5, -1, 3, -4, 4, -2}, 1, 3);
    ASSERT_EQ(out.size(), 14u);
    EXPECT_EQ(out[pNumCycles][0], 4.0);
    EXPECT_EQ(out[pDamage][0], 102.375);
    const std::vector<double> limits = {0,   0, 0.2, 0.4, 0.8, 1.2, 1.6, 2.4,
                                        3.2, 4, 4.8, 5.6, 6.4, 7.2, 8};
    for (std::size_t i = 0; i < limits.size(); ++i) EXPECT_DOUBLE_EQ(out[0][i], limits[i]) << i;
    EXPECT_EQ(across(out, pCycles, pMaxPeak, 7),
              (std::vector<double>{1, 1.5, 1.5, -0.5, -0.5, -0.5, -2, 1}));
    EXPECT_EQ(across(out, pCycles, pMaxPeak, 9), (std::vector<double>{1, 2, 2, 1, 1, 1, -1, 3}));
    EXPECT_EQ(across(out, pCycles, pMaxPeak, 11), (std::vector<double>{1, 3, 3, 1, 1, 1, -2, 4}));
    EXPECT_EQ(across(out, pCycles, pMaxPeak, 13), (std::vector<double>{1, 4, 4, 1, 1, 1, -3, 5}));
    for (int bin : {1, 2, 3, 4, 5, 6, 8, 10, 12}) {
        EXPECT_EQ(across(out, pCycles, pMaxPeak, bin),
                  (std::vector<double>{0, 0, 0, kSentinel, 0, -kSentinel, 0, 0}))
            << "bin " << bin;
    }
    EXPECT_EQ(across(out, pCycles, pMaxPeak, 0), std::vector<double>(8, 0.0));
    expectListBeginsWith(out, pAmp, {1.5, 2, 4, 3});
    expectListBeginsWith(out, pCount, {1, 1, 1, 1});
    expectListBeginsWith(out, pMean, {-0.5, 1, 1, 1});
}

// Output positions of lindquay.
enum LindquayOutput { lDamage = 9, lAmp, lCount, lMean, lMax, lMin, lNumCycles };

TEST(LindquayGateway, WorkedExampleEndToEnd) {
    const Outputs out = run(kLindquay, {-2, 1, -3, 5, -1, 3, -4, 4, -2}, 1, 3);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[lNumCycles][0], 7.0);
    EXPECT_EQ(out[lDamage][0], 136.75);
    expectListBeginsWith(out, lAmp, {1.5, 2, 2, 4, 4.5, 4, 3});
    expectListBeginsWith(out, lCount, {0.5, 0.5, 1, 0.5, 0.5, 0.5, 0.5});
    expectListBeginsWith(out, lMean, {-0.5, -1, 1, 1, 0.5, 0, 1});
    expectListBeginsWith(out, lMax, {1, 1, 3, 5, 5, 4, 4});
    expectListBeginsWith(out, lMin, {-2, -3, -1, -3, -4, -4, -2});
}

// Output positions of orbisk: limits, six per-bin outputs, damage.
enum OrbiskOutput { oCycles = 1, oMaxPeak = 6, oDamage };

TEST(OrbiskGateway, OneHalfCycleEndToEnd) {
    const Outputs out = run(kOrbisk, {0, 1}, 1, 2);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[oDamage][0], 0.125);
    EXPECT_DOUBLE_EQ(out[0][14], 1.0);
    EXPECT_DOUBLE_EQ(out[0][13], 0.9);
    EXPECT_EQ(across(out, oCycles, oMaxPeak, 13), (std::vector<double>{0.5, 0.5, 0.5, 0.5, 0, 1}));
    for (int bin = 0; bin < 13; ++bin) {
        EXPECT_EQ(across(out, oCycles, oMaxPeak, bin), std::vector<double>(6, 0.0)) << bin;
    }
    const Outputs constant = run(kOrbisk, {2, 2, 2}, 1, 3);
    for (std::size_t o = 0; o < constant.size(); ++o) {
        EXPECT_EQ(constant[o], std::vector<double>(kOrbisk.rows[o], 0.0)) << "output " << o + 1;
    }
}

TEST(CycleFunctionsAgree, SharedOutputsEqualCorvaneBitForBit) {
    const std::vector<double> y = randomSignal(20000, 2024);
    const Outputs corvane = run(kCorvane, y, 1, 3.5);
    const Outputs lindquay = run(kLindquay, y, 1, 3.5);
    const Outputs orbisk = run(kOrbisk, y, 1, 3.5);
    ASSERT_FALSE(corvane.empty() || lindquay.empty() || orbisk.empty());
    EXPECT_GT(corvane[kCorvane.numCycles][0], 5000.0);
    for (int o = 0; o < 12; ++o) EXPECT_EQ(lindquay[o], corvane[o]) << "lindquay output " << o + 1;
    EXPECT_EQ(lindquay[lNumCycles], corvane[kCorvane.numCycles]);
    const int fromCorvane[] = {0, 1, 2, 3, 5, 7, 8, 9};
    for (int o = 0; o < 8; ++o) {
        EXPECT_EQ(orbisk[o], corvane[fromCorvane[o]]) << "orbisk output " << o + 1;
    }
}

// A strictly growing alternation: every window counts its older range, so n samples give
// (n - 1) / 2 range pairs and n - 1 rainflow half cycles.
std::vector<double> growingAlternation(std::size_t n) {
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) y[i] = (i % 2 == 0 ? 1.0 : -1.0) * static_cast<double>(i);
    return y;
}

TEST(CycleLimit, PellatorAcceptsOneMillionPairsAndRefusesOneMore) {
    const Outputs out = run(kPellator, growingAlternation(2 * kList + 1), 1, 1);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[pNumCycles][0], 1e6);
    // The last pair is (y[2N-2], y[2N-1]) = (2N - 2, -(2N - 1)).
    EXPECT_EQ(out[pAmp][kList - 1], (4.0 * kList - 3) / 2);
    EXPECT_EQ(out[pCount][kList - 1], 1.0);
    EXPECT_EQ(out[pMean][kList - 1], -0.5);

    ArrayPtr y = testhost::doubleColumn(growingAlternation(2 * kList + 3));
    ArrayPtr one = testhost::doubleScalar(1.0);
    const std::size_t liveBefore = testhost::liveArrayCount();
    // The outputs exist when the computation reports; the host frees them.
    expectFailure(call(kPellator, 14, {y.get(), one.get(), one.get()}), kCycleLimitMessage,
                  liveBefore, 14);
}

TEST(CycleLimit, LindquayAcceptsOneMillionRecordsAndRefusesOneMore) {
    const Outputs out = run(kLindquay, growingAlternation(kList + 1), 1, 1);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[lNumCycles][0], 1e6);
    // The last record is the residue's half cycle (y[N-1], y[N]) = (-(N - 1), N).
    EXPECT_EQ(out[lAmp][kList - 1], (2.0 * kList - 1) / 2);
    EXPECT_EQ(out[lCount][kList - 1], 0.5);
    EXPECT_EQ(out[lMean][kList - 1], 0.5);
    EXPECT_EQ(out[lMax][kList - 1], 1e6);
    EXPECT_EQ(out[lMin][kList - 1], -(1e6 - 1));

    ArrayPtr y = testhost::doubleColumn(growingAlternation(kList + 2));
    ArrayPtr one = testhost::doubleScalar(1.0);
    const std::size_t liveBefore = testhost::liveArrayCount();
    expectFailure(call(kLindquay, 16, {y.get(), one.get(), one.get()}), kCycleLimitMessage,
                  liveBefore, 16);
}

TEST(CycleLimit, OrbiskHasNone) {
    // 0, 1, 0, 1, ...: n - 1 half cycles of range 1, beyond what corvane accepts.
    const std::vector<double> y = alternatingSignal(kList + 2);
    ArrayPtr signal = testhost::doubleColumn(y);
    ArrayPtr one = testhost::doubleScalar(1.0);
    const std::size_t liveBefore = testhost::liveArrayCount();
    expectFailure(call(kCorvane, 13, {signal.get(), one.get(), one.get()}), kCycleLimitMessage,
                  liveBefore, 13);
    const Outputs out = run(kOrbisk, signal.get(), 1, 2);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(across(out, oCycles, oMaxPeak, 13),
              (std::vector<double>{(kList + 1) * 0.5, 0.5, 0.5, 0.5, 0, 1}));
    EXPECT_EQ(out[oDamage][0], (kList + 1) * 0.5 * 0.25);
}

}  // namespace
}  // namespace fsx::gatewaytest
