// An index file and its data file, split at the first byte's count of entries, every record read.
#include "resources/indexed_records.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const size_t indexBytes = static_cast<size_t>(data[0]) * 12;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::span<const uint8_t> index = rest.first(indexBytes < rest.size() ? indexBytes : rest.size());
    const std::span<const uint8_t> records = rest.subspan(index.size());
    volatile uint32_t sum = 0;
    for (int32_t id = -1; id <= static_cast<int32_t>(data[0]) + 1; ++id) {
        int32_t length = 0;
        int32_t extra = 0;
        const uint8_t* record = FindRecordInFiles(index, records, id, length, extra);
        for (int32_t i = 0; record != nullptr && i < length; ++i) {
            sum = sum + record[i];
        }
    }
    return 0;
}
