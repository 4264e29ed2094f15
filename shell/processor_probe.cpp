/*
 * Identifies the processor through the platform's CPUID access. Leaf 0 gives the highest leaf and
 * the vendor text, which is matched against a table; leaf 1, when present, gives family and model.
 */
#include "shell/hardware_summary.h"

#include "platform/system_info.h"

#include <cstring>

namespace {

struct VendorText {
    // Twelve characters and the terminating NUL, which is left out of the comparison.
    char text[13];
    uint8_t vendor;
};

// Compared over all twelve bytes, in this order; the identification text of UMC ends in a blank.
constexpr VendorText VendorTexts[] = {
    {"GenuineIntel", IntelCpuVendor},   {"AuthenticAMD", AmdCpuVendor},  {"AMD ISBETTER", AmdCpuVendor},
    {"CyrixInstead", CyrixCpuVendor},   {"UMC UMC UMC ", UmcCpuVendor},  {"NexGenDriven", NexGenCpuVendor},
    {"CentaurHauls", CentaurCpuVendor}, {"RiseRiseRise", RiseCpuVendor}, {"GenuineTMx86", TransmetaCpuVendor},
};

// Writes the low byte first whatever the host's byte order: 0x756E6547 becomes "Genu".
void StoreRegister(char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

// On failure the four outputs keep their old values.
bool ReadCpuId(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx) {
    platform::CpuIdRegisters registers;
    if (!platform::TheSystemInfo().ReadCpuId(leaf, registers)) {
        return false;
    }
    eax = registers.eax;
    ebx = registers.ebx;
    ecx = registers.ecx;
    edx = registers.edx;
    return true;
}

void GetCpuVendor(uint8_t& vendor, uint32_t& family, uint32_t& model) {
    uint32_t highestLeaf = 0, ebx = 0, ecx = 0, edx = 0;
    if (!ReadCpuId(0, highestLeaf, ebx, ecx, edx)) {
        return;
    }
    char text[12];
    // The text is spread over EBX, EDX and ECX in that order, not in register order.
    StoreRegister(text, ebx);
    StoreRegister(text + 4, edx);
    StoreRegister(text + 8, ecx);
    vendor = OtherCpuVendor;
    for (const VendorText& known : VendorTexts) {
        if (std::memcmp(text, known.text, sizeof text) == 0) {
            vendor = known.vendor;
            break;
        }
    }
    uint32_t eax = 0;
    if (highestLeaf > 0 && ReadCpuId(1, eax, ebx, ecx, edx)) {
        // The extended family forms the hex digits above the base family and is not added to it.
        // For 0x000306A9 the family is 6, and the model is (0x300 | 0xA0) >> 4 = 0x3A.
        family = (((eax >> 20) << 4) & 0xFFF) | ((eax >> 8) & 0xF);
        model = (((eax >> 8) & 0xF00) | (eax & 0xF0)) >> 4;
    }
}

uint32_t GetCpuMhz(bool mayMeasure) {
    return platform::TheSystemInfo().ProcessorMhz(mayMeasure);
}
