#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "settings/option_values.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A "Multicache.dat" as found on disk: whatever it holds loads within its bounds (no more designs
// than the cache keeps), and what the cache writes of it loads back whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HouseDesignCache::LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t pieces = 0;
    for (const auto& design : HouseDesignCache::Designs()) {
        if (design->components.empty() ||
            design->components.size() > static_cast<size_t>(HouseDesignCache::MaxComponents)) {
            __builtin_trap();
        }
        pieces += design->components.size();
    }
    const size_t designs = HouseDesignCache::Designs().size();
    if (designs > static_cast<size_t>(std::max(TheOptionValues().houseCacheSize, 1))) {
        __builtin_trap();
    }
    const std::string saved = HouseDesignCache::SaveText();
    if (saved.size() > HouseDesignCache::MaxFileBytes) {
        __builtin_trap();
    }
    HouseDesignCache::LoadText(saved);
    size_t reloadedPieces = 0;
    for (const auto& design : HouseDesignCache::Designs()) {
        reloadedPieces += design->components.size();
    }
    if (HouseDesignCache::Designs().size() != designs || reloadedPieces != pieces) {
        __builtin_trap();
    }
    HouseDesignCache::Clear();
    return 0;
}
