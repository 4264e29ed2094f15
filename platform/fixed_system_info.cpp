/*
 * Answers processor questions from preset fields.
 */
#include "platform/fixed_system_info.h"

namespace platform {

bool FixedSystemInfo::ReadCpuId(uint32_t leaf, CpuIdRegisters& out) const {
    const auto found = cpuIdLeaves.find(leaf);
    if (found == cpuIdLeaves.end()) {
        return false;
    }
    // A missing leaf leaves out untouched.
    out = found->second;
    return true;
}

uint32_t FixedSystemInfo::ProcessorMhz(bool mayMeasure) const {
    lastMhzQueryMayMeasure = mayMeasure;
    // A nonzero reported clock wins even when measuring is allowed.
    if (reportedMhz != 0) {
        return reportedMhz;
    }
    return mayMeasure ? measuredMhz : 0;
}

} // namespace platform
