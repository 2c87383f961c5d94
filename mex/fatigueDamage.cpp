// fatigueDamage: Palmgren-Miner damage of counted cycles on an S-N curve, per channel.

#include "campaign/cycles_arg.h"
#include "campaign/name_value.h"
#include "campaign/outputs.h"
#include "campaign/sn_curve_arg.h"
#include "sn_damage.h"

namespace {

using namespace fsx::mex;

constexpr const char* kOptionNames[] = {"Quantity", "MeanStress", "Su", "gamma"};
constexpr const char* kQuantities[] = {"amplitude", "range"};
constexpr const char* kCorrections[] = {"none", "goodman", "gerber", "swt", "walker"};

Failure readRule(const mxArray* const values[4], fsx::DamageRule& rule) {
    std::size_t quantity = 0, correction = 0;
    if (values[0]) if (Failure f = readChoice(values[0], "Quantity", kQuantities, 2, quantity)) return f;
    if (values[1]) if (Failure f = readChoice(values[1], "MeanStress", kCorrections, 5, correction)) return f;
    rule.quantity = quantity == 1 ? fsx::SnQuantity::range : fsx::SnQuantity::amplitude;
    rule.meanStress = static_cast<fsx::MeanStress>(correction);
    const bool needsSu = correction == 1 || correction == 2, needsGamma = correction == 4;
    if (needsSu != (values[2] != nullptr)) {
        return failure("Option", needsSu ? "MeanStress \"%s\" needs the option Su."
                                         : "Option Su goes only with MeanStress \"goodman\" or \"gerber\", not \"%s\".",
                       kCorrections[correction]);
    }
    if (needsGamma != (values[3] != nullptr)) {
        return failure("Option", needsGamma ? "MeanStress \"%s\" needs the option gamma."
                                            : "Option gamma goes only with MeanStress \"walker\", not \"%s\".",
                       kCorrections[correction]);
    }
    if (needsSu) if (Failure f = readOptionScalar(values[2], "Su", ScalarRule::positive, rule.su)) return f;
    if (needsGamma) {
        if (Failure f = readOptionScalar(values[3], "gamma", ScalarRule::nonnegative, rule.gamma)) return f;
        if (rule.gamma > 1) return failure("Option", "Option gamma must lie in [0, 1]; it is %g.", rule.gamma);
    }
    return {};
}

Failure run(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs < 2) return failure("Args", "fatigueDamage needs the cycles and an S-N curve.");
    if (nlhs > 1) return failure("Args", "fatigueDamage gives one output, D.");
    CycleChannelsIn cycles;
    if (Failure f = readCycleChannels(prhs[0], "cycles", cycles)) return f;
    fsx::DamageRule rule;
    if (Failure f = readSnCurve(prhs[1], "curve", rule.curve)) return f;
    const mxArray* values[4];
    OptionList options{kOptionNames, 4, values};
    if (Failure f = readOptions(prhs + 2, nrhs - 2, 3, options)) return f;
    if (Failure f = readRule(values, rule)) return f;

    const std::size_t k = cycles.channels.size();
    std::vector<double> damage(k);
    for (std::size_t i = 0; i < k; ++i) {
        const CycleTableIn& c = cycles.channels[i];
        const fsx::DamageSum sum = fsx::minerDamage(rule, c.count, c.range, c.mean, c.rows);
        if (sum.meaninglessCycle >= 0) {
            const std::int64_t j = sum.meaninglessCycle;
            return failure("MeanStress",
                           "MeanStress \"%s\" has no meaning for cycle %lld of %s (amplitude "
                           "%.17g, mean %.17g).",
                           kCorrections[static_cast<int>(rule.meanStress)],
                           static_cast<long long>(j + 1),
                           channelLabel("cycles", cycles.inCell, i).text, 0.5 * c.range[j],
                           c.mean[j]);
        }
        damage[i] = sum.damage;
    }
    plhs[0] = createRow(damage.data(), k);
    return {};
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const Failure failure = run(nlhs, plhs, nrhs, prhs);
    if (failure) raise(failure);
}
