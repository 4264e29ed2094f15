/*
 * Reads the light pictures, decides where an object's light falls in the view and works out how
 * dark the view is. An index entry leads to a picture's size and its bytes in the image data;
 * placement looks the picture up first, because its size is needed to centre it. Replacing or
 * releasing the picture data raises a generation number, by which users of results derived from
 * the pictures can tell that they are stale. The light levels are separate state and do not affect
 * that number.
 */
#include "view/lighting.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "resources/install_paths.h"
#include "resources/mapped_file.h"
#include "resources/tile_data.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/mobile.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr size_t IndexEntryBytes = 12;

// Counts the times the light pictures were replaced, so that what was worked out from them can
// tell when it is stale.
uint64_t& FilesGeneration() {
    static uint64_t generation = 0;
    return generation;
}

// The byte views are what lookups read. They point either into the two mapped files owned here or
// into memory that the caller of UseLightFileBytes owns and must keep alive.
struct LightFiles {
    std::unique_ptr<MappedFile> index;
    std::unique_ptr<MappedFile> images;
    std::span<const uint8_t> indexBytes;
    std::span<const uint8_t> imageBytes;

    // No pictures, in a new generation: what was worked out from the former ones is stale.
    void Reset() {
        *this = LightFiles{};
        ++FilesGeneration();
    }
};

LightFiles& Files() {
    return ContextObject<LightFiles>();
}

// A file without a view gives an empty span, and every lookup then fails its size check instead of
// reading through null.
std::span<const uint8_t> ViewOf(const MappedFile& file) {
    return file.View() == nullptr ? std::span<const uint8_t>() : std::span(file.View(), file.Size());
}

bool InRange(uint32_t value, uint32_t first, uint32_t last) {
    return value >= first && value <= last;
}

// The graphics the coloured pass shines with the picture of id 2.
bool IsSmallFlameGraphic(uint32_t graphic) {
    return InRange(graphic, 0x3E02, 0x3E0B) || InRange(graphic, 0x3914, 0x3929);
}

// The screen keys of an object: its column and row on the diamond grid.
int32_t ColumnOf(const WorldObject& object) {
    return object.x - object.y + TheWorldModel().terrain.mapWidth;
}

int32_t RowOf(const WorldObject& object) {
    return object.x + object.y;
}

} // namespace

LightLevelState& TheLightLevels() {
    return ContextObject<LightLevelState>();
}

int32_t GetLightLevelGlobal() {
    return TheLightLevels().global;
}

void SetLightLevelGlobal(int32_t level) {
    TheLightLevels().global = level;
}

void ResetLightLevels() {
    TheLightLevels() = {};
}

void LoadLightData() {
    LightFiles& files = Files();
    files.index = std::make_unique<MappedFile>(MakeInstallPath("lightidx.mul"));
    files.index->Open(true);
    files.images = std::make_unique<MappedFile>(MakeInstallPath("light.mul"));
    files.images->Open(true);
    // The views are taken only after both files are open; the former views point into mappings
    // that were just replaced.
    files.indexBytes = ViewOf(*files.index);
    files.imageBytes = ViewOf(*files.images);
    ++FilesGeneration();
}

void ReleaseLightData() {
    Files().Reset();
}

void UseLightFileBytes(std::span<const uint8_t> index, std::span<const uint8_t> images) {
    LightFiles& files = Files();
    // Drops the mapped files, since the views no longer refer to them.
    files.index.reset();
    files.images.reset();
    files.indexBytes = index;
    files.imageBytes = images;
    ++FilesGeneration();
}

uint64_t LightFilesGeneration() {
    return FilesGeneration();
}

// Leaves image untouched when it returns false. On success the values point straight into the file
// bytes without a copy, so they must not be used after the files are replaced or released.
bool FindLightImage(int32_t id, LightImage& image) {
    const LightFiles& files = Files();
    // The sign is checked before the id is turned into a size, and the whole entry must fit: id 2
    // needs at least 36 index bytes.
    if (id < 0 || id >= LightIdCount ||
        files.indexBytes.size() < (static_cast<size_t>(id) + 1) * IndexEntryBytes) {
        return false;
    }
    const uint8_t* entry = files.indexBytes.data() + static_cast<size_t>(id) * IndexEntryBytes;
    // An entry holds offset and length as 32-bit values, then width and height as 16-bit ones.
    // They are widened to 64 bits so that neither the area nor offset + area can overflow in the
    // checks below.
    const int64_t offset = ReadI32Le(entry);
    const int64_t length = ReadI32Le(entry + 4);
    const int64_t width = ReadU16Le(entry + 8);
    const int64_t height = ReadU16Le(entry + 10);
    const int64_t area = width * height;
    // The stored length may be larger than the area but not smaller, and an empty picture counts
    // as missing.
    if (offset < 0 || area <= 0 || area > length ||
        offset + area > static_cast<int64_t>(files.imageBytes.size())) {
        return false;
    }
    image.values = reinterpret_cast<const int8_t*>(files.imageBytes.data() + offset);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return true;
}

// Graphics that match neither the single values nor a range get colour 0.
int32_t LightColourOfGraphic(uint32_t g) {
    int32_t colour = 0;
    if (g == 0xFAC) {
        colour = 30;
    } else if (g == 0xFB1) {
        colour = 60;
    } else if (g == 0x1647) {
        colour = 61;
    } else if (g == 0x19BB || g == 0x1F2B) {
        colour = 40;
    }
    struct Range {
        uint32_t first;
        uint32_t last;
        int32_t colour;
    };
    // In the order they apply; a later match replaces an earlier one.
    static constexpr std::array<Range, 26> Ranges{{
        {0x9FB, 0xA14, 30},   {0xA15, 0xA29, 0},    {0xB1A, 0xB28, 0},    {0xDE1, 0xDEA, 31},
        {0x1849, 0x1850, 61}, {0x1853, 0x185A, 61}, {0x197A, 0x19A9, 60}, {0x19AB, 0x19B6, 60},
        {0x1ECD, 0x1ED2, 1},  {0x1FD4, 0x1FD4, 2},  {0xF6C, 0xF6C, 2},    {0xE2D, 0xE30, 62},
        {0xE31, 0xE33, 40},   {0xE5C, 0xE6A, 6},    {0x12EE, 0x134D, 31}, {0x306A, 0x329B, 31},
        {0x343B, 0x346C, 31}, {0x3547, 0x354C, 31}, {0x3914, 0x3929, 1},  {0x3946, 0x3964, 6},
        {0x3967, 0x397A, 6},  {0x398C, 0x399F, 31}, {0x3E02, 0x3E0B, 1},  {0x3E27, 0x3E3A, 31},
    }};
    for (const Range& range : Ranges) {
        if (InRange(g, range.first, range.last)) {
            colour = range.colour;
        }
    }
    return colour;
}

// A ghost sees at full brightness whatever the levels are. For everyone else the personal light is
// taken off the global level, and the result lies between 0 and 31.
int32_t AmbientLightLevel(bool coloured) {
    const LightLevelState& levels = TheLightLevels();
    const PlayerMobile* player = ThePlayer();
    if (player != nullptr && player->IsGhost()) {
        return 0;
    }
    const bool darkNights = TheOptionValues().darkNights;
    int32_t d = levels.global - levels.personal;
    if (coloured) {
        // Global 20 with personal 5 leaves 15 and gives 30; with personal 10 it leaves 10, which
        // is returned as it is.
        if (darkNights && levels.global >= 12 && d >= 12) {
            return 30;
        }
        return std::clamp(d, 0, 31);
    }
    if (darkNights && levels.global > 12) {
        // Darkness rises steeply here: a difference of 5 gives 5 * 2 = 10, while 6 gives 6 * 3 =
        // 18, which is over 16 and becomes 24.
        d = d * (d >> 1);
        if (d > 16) {
            return 24;
        }
    }
    return std::clamp(d, 0, 31);
}

// Fills placement only on success. The picture is centred on the anchor, which is the entry itself
// or the owner carrying it.
bool PlaceLight(const StaticObject& entry, bool coloured, LightPlacement& placement) {
    const WorldObject* anchor = &entry;
    int32_t id = 0;
    // The cast to DynamicObject is made only after IsTransient holds, and an owner equal to the
    // entry counts as no owner.
    const Container* owner = entry.IsTransient() ? static_cast<const DynamicObject&>(entry).Owner() : nullptr;
    if (owner != nullptr && owner != &entry) {
        anchor = owner;
        id = StaticTileOf(entry.graphic).lightId;
    } else {
        id = entry.GetTileValue();
    }
    // Replaces whichever id was chosen above, and only in the coloured pass, so one object can
    // have different pictures in the two passes.
    if (coloured && IsSmallFlameGraphic(entry.graphic)) {
        id = 2;
    }
    LightImage image;
    if (id >= LightIdCount || !FindLightImage(id, image)) {
        return false;
    }
    const Point topLeft = ViewTopLeft();
    int32_t cx = 0;
    int32_t cy = 0;
    // An object that is not a mobile stands at its cell. With column key 100, row key 200, z 5 and
    // the view at (2000, 4000), cx is 200 and cy is 423; a 64 x 64 picture then starts at (168,
    // 369).
    if (!anchor->IsMobile()) {
        cx = 22 * ColumnOf(*anchor) - topLeft.x;
        cy = 22 * RowOf(*anchor) - 4 * anchor->z - topLeft.y + 43;
    } else if (anchor->IsPlayer()) {
        // Mobiles use their drawn height and a pixel offset so the light moves with them between
        // cells. The player's offset is added, while other mobiles have theirs subtracted.
        const WalkQueue& walk = TheWorldModel().walk;
        cx = 22 * ColumnOf(*anchor) - topLeft.x + walk.walkOffsetX + 1;
        cy = 22 * RowOf(*anchor) + 4 * (5 - walk.playerDrawZ) - topLeft.y + walk.walkOffsetY;
    } else {
        const auto& mobile = static_cast<const Mobile&>(*anchor);
        cx = 22 * ColumnOf(mobile) - mobile.drawOffsetX - topLeft.x + 1;
        cy = 22 * RowOf(mobile) + 4 * (5 - mobile.GetWalkDrawZ()) - mobile.drawOffsetY - topLeft.y;
    }
    placement.anchor = anchor;
    placement.id = id;
    placement.left = cx - (image.width >> 1);
    placement.top = cy - (image.height >> 1) - 22;
    return true;
}

// Looks at the cell one step further in both x and y, which is directly below the anchor's on
// screen. An anchor that is hidden or in no cell counts as blocked.
bool IsLightBlocked(const WorldObject& anchor) {
    if (!anchor.inCell || anchor.IsHidden()) {
        return true;
    }
    for (const WorldObject* object = GridHeadOfMapCell(anchor.x + 1, anchor.y + 1); object != nullptr;
         object = object->cellNext) {
        // The list is filtered by exact position, so only objects standing in that one cell are
        // judged.
        if (object->x != anchor.x + 1 || object->y != anchor.y + 1) {
            continue;
        }
        // With the anchor at z 10 an object blocks from z 15 upwards. Land blocks by height alone,
        // other objects only while tile flag 0x4 is clear.
        if (object->z > anchor.z + 4 && !object->IsMobile() && !object->IsDrawSlice() &&
            !object->IsHidden() && (object->IsLand() || (object->GetTileFlags() & 0x4) == 0)) {
            return true;
        }
    }
    return false;
}

void InvalidateObjectLightArea(WorldObject* object) {
    if (object == nullptr || !object->IsStaticObject()) {
        return;
    }
    LightPlacement placement;
    if (!PlaceLight(static_cast<const StaticObject&>(*object), false, placement)) {
        return;
    }
    LightImage image;
    // The result needs no check, because PlaceLight has just found the same id.
    FindLightImage(placement.id, image);
    InvalidateViewRect(
        {placement.left, placement.top, placement.left + image.width, placement.top + image.height});
}
