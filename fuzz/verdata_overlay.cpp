// The patch overlay's table and payloads, every overlaid record read in full.
#include "resources/anim_data.h"
#include "resources/verdata.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // This copy is destroyed only after ClearVerdata has run, so pointers into it hold throughout
    // the reads.
    const std::vector<uint8_t> bytes(data, data + size);
    ApplyVerdata(bytes);
    // Being volatile, the sum keeps the compiler from dropping the payload reads.
    volatile uint32_t sum = 0;
    for (int32_t file = 0; file < 47; ++file) {
        for (int32_t id = 0; id < 4; ++id) {
            if (const std::optional<OverlayRecord> record = FindOverlayRecord(file, id)) {
                for (int32_t i = 0; record->bytes != nullptr && i < record->length; ++i) {
                    sum = sum + record->bytes[i];
                }
            }
        }
    }
    // The overlay outlives the call, so it is emptied before the next input.
    ClearVerdata();
    return 0;
}
