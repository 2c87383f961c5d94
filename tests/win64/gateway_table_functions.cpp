#include "gateway_table.h"

namespace fsx::gatewaytable {
namespace {

constexpr CycleFunction kFunctions[] = {
    {"corvane", 13, 9}, {"pellator", 14, 9}, {"lindquay", 16, 9}, {"orbisk", 8, 7}};

}  // namespace

const CycleFunction* findCycleFunction(const std::string& name) {
    for (const CycleFunction& function : kFunctions) {
        if (name == function.name) return &function;
    }
    return nullptr;
}

}  // namespace fsx::gatewaytable
