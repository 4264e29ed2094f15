// The text tables: ".def" conversion tables, "bodyconv.def" and "mobtypes.txt", then lookups.
#include "resources/def_tables.h"
#include "resources/body_conv.h"
#include "resources/mob_types.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The body table outlives this call, so it is emptied first; the DefTable is local and starts
    // fresh.
    ClearBodyConvTable();
    ApplyBodyConvTable(text);
    MobTypes::Apply(text);
    DefTable table;
    table.LoadText(text);
    // Volatile keeps the compiler from dropping lookups whose results nothing else uses.
    volatile uint32_t sum = 0;
    // Ids run past 65535 on purpose or not at no cost: 65572 is looked up as 36, with 65572 still
    // passed as the second argument.
    for (uint32_t id = 0; id < 70000; id += 97) {
        sum = sum + table.Lookup(static_cast<uint16_t>(id), id) +
              static_cast<uint32_t>(MobTypes::GetType(static_cast<int32_t>(id % 3000)));
    }
    return 0;
}
