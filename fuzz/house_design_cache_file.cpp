#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "house/saved_house_designs.h"
#include "settings/option_values.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct IndexedDesigns {
    size_t designs = 0;
    size_t pieces = 0;
};

// The designs the index finds and their pieces, each design read from where the index found it;
// none when the file is refused whole.
IndexedDesigns ReadEveryDesign(const std::string& text, size_t most) {
    SavedDesignBytes bytes(text);
    const std::optional<std::vector<SavedDesignHeader>> index =
        ReadSavedDesignIndex(bytes, most, HouseDesignCache::MaxComponents);
    if (!index) {
        return {};
    }
    if (index->size() > most) {
        __builtin_trap();
    }
    size_t pieces = 0;
    for (const SavedDesignHeader& header : *index) {
        const SavedDesignBody& body = header.body;
        if (body.pieceCount == 0 || body.pieceCount > static_cast<size_t>(HouseDesignCache::MaxComponents) ||
            body.offset > text.size() || body.length > text.size() - body.offset) {
            __builtin_trap();
        }
        HouseDesign design(header.serial, header.revision, body.pieceCount, header.x, header.y, header.z);
        if (!ReadSavedDesignPieces(std::string_view(text).substr(body.offset, body.length), design) ||
            design.components.size() != body.pieceCount) {
            __builtin_trap();
        }
        pieces += body.pieceCount;
    }
    return {index->size(), pieces};
}

} // namespace

// A "Multicache.dat" as found on disk: whatever it holds loads within its bounds (no more designs
// than the cache keeps), every design its headers announce reads back from where they were found,
// and what the cache writes of it, designs still waiting in the file among them, loads back whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto most = static_cast<size_t>(std::max(TheOptionValues().houseCacheSize, 1));
    const IndexedDesigns found = ReadEveryDesign(text, most);
    HouseDesignCache::LoadText(text);
    if (HouseDesignCache::Designs().size() != found.designs ||
        HouseDesignCache::WaitingCount() != found.designs) {
        __builtin_trap();
    }
    const std::string saved = HouseDesignCache::SaveText();
    if (saved.size() > HouseDesignCache::MaxFileBytes) {
        __builtin_trap();
    }
    HouseDesignCache::LoadText(saved);
    const IndexedDesigns written = ReadEveryDesign(saved, most);
    if (HouseDesignCache::Designs().size() != found.designs || written.designs != found.designs ||
        written.pieces != found.pieces) {
        __builtin_trap();
    }
    HouseDesignCache::Clear();
    return 0;
}
