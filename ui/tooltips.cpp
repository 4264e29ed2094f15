/*
 * Works out tooltip texts for art ids and runs the per-frame step that times, builds and places a
 * tooltip. ShowTooltipIfDue asks the gump under the pointer for its text and compares both with
 * the shared TooltipOwner state; a change in either restarts the wait. Once the wait is over, each
 * call builds a new TooltipGump, because its size is known only after its text is laid out.
 * PlaceTooltip then picks the position from that size, and KeepTooltipOffField corrects it for
 * text inputs.
 */
#include "ui/tooltips.h"

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "resources/cliloc.h"
#include "resources/named_string_tables.h"
#include "settings/option_values.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/tooltip_gump.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int32_t FlipX = 320;
constexpr int32_t FlipY = 240;
constexpr int32_t WidestCursorBeside = 250;
constexpr int32_t FirstClilocTooltip = 500000;
constexpr int32_t FirstTooltipsEntry = 100000;

struct RangedTable {
    const char* name;
    int32_t base;
};
// Bases must stay in descending order, since the first table that holds the id wins. Id 5100 skips
// gt_5400 and reads entry 100 of gt_5000; if that table is shorter, the search goes on with entry
// 1100 of gt_4000.
constexpr RangedTable RangedTables[] = {{"gt_5400", 5400}, {"gt_5000", 5000}, {"gt_4000", 4000},
                                        {"gt_2400", 2400}, {"gt_2310", 2310}, {"gt_2000", 2000},
                                        {"gt_1010", 1010}};

// The entry of the table at index, when the table exists and holds it.
const WideString* TableEntry(const char* name, int64_t index) {
    const std::vector<WideString>* table = GetStringTable(name);
    if (table == nullptr || index < 0 || index >= static_cast<int64_t>(table->size())) {
        return nullptr;
    }
    return &(*table)[static_cast<size_t>(index)];
}

// Empty strings are settled before the comparison: two empties match, an empty and a filled one do
// not. Texts that differ only in case count as the same and do not restart the wait.
bool SameText(const WideString& a, const WideString& b) {
    if (a.IsEmpty() || b.IsEmpty()) {
        return a.IsEmpty() && b.IsEmpty();
    }
    return a.EqualsNoCase(b);
}

} // namespace

WideString GetGumpArtTooltip(int32_t id) {
    if (id < 0) {
        return WideString();
    }
    for (const RangedTable& ranged : RangedTables) {
        if (id >= ranged.base) {
            if (const WideString* entry = TableEntry(ranged.name, int64_t{id} - ranged.base)) {
                return *entry;
            }
        }
    }
    if (const WideString* entry = TableEntry("gt_0000", id)) {
        return *entry;
    }
    // An id from 500000 up is still tried here first: 500010 looks for entry 400010 of "tooltips"
    // and goes to the cliloc only when there is none.
    if (id >= FirstTooltipsEntry) {
        if (const WideString* entry = TableEntry("tooltips", int64_t{id} - FirstTooltipsEntry)) {
            return *entry;
        }
    }
    if (id >= FirstClilocTooltip) {
        WideString text;
        GetCliloc(text, id, 1);
        return text;
    }
    return WideString();
}

TooltipOwnerState& TooltipOwner() {
    return ContextObject<TooltipOwnerState>();
}

void ResetTooltipOwner() {
    TooltipOwner() = TooltipOwnerState{};
}

TooltipPlacement PlaceTooltip(int32_t pointerX, int32_t pointerY, int32_t width, int32_t height,
                              int32_t cursorWidth, int32_t areaWidth, int32_t areaHeight) {
    TooltipPlacement place;
    // With a tooltip 100 wide, a pointer at x 400 gives x 300, while a pointer at x 100 with a
    // cursor 32 wide gives x 132.
    if (pointerX > FlipX) {
        place.x = pointerX - width;
    } else {
        place.x = cursorWidth <= WidestCursorBeside ? pointerX + cursorWidth : pointerX;
    }
    place.y = pointerY > FlipY ? pointerY - height : pointerY;
    place.shown = place.x < areaWidth && place.y < areaHeight;
    return place;
}

TooltipPlacement KeepTooltipOffField(TooltipPlacement place, int32_t width, int32_t height, const Rect& field,
                                     int32_t areaHeight) {
    if (!place.shown || Intersect(Rect::At({place.x, place.y}, {width, height}), field).IsEmpty()) {
        return place;
    }
    // Only y changes. For a height of 30, a field with top 100 puts the tooltip at y 70; a field
    // from 20 to 40 has no room above, so it goes to y 40.
    if (field.top - height >= 0) {
        place.y = field.top - height;
    } else if (field.bottom + height <= areaHeight) {
        place.y = field.bottom;
    }
    return place;
}

void ShowTooltipIfDue() {
    if (!TheOptionValues().useToolTips) {
        return;
    }
    int32_t pointerX = 0, pointerY = 0;
    GetCursorPointerPosition(pointerX, pointerY);
    Gump* gump = FindGumpAtPoint(pointerX, pointerY, nullptr, false);
    if (gump == nullptr || std::string_view(gump->GetName()) == "tutorial gump") {
        return;
    }
    WideString text = gump->GetTooltipText(pointerX, pointerY);
    TooltipOwnerState& owner = TooltipOwner();
    const uint32_t now = CurrentTick();
    // The first frame on a new gump or text only records it, so even a delay of 0 needs a later
    // tick before anything shows.
    if (owner.gump.Get() != gump || !SameText(text, owner.text)) {
        owner.gump = gump;
        owner.text = text;
        owner.since = now;
        return;
    }
    // A negative option is raised to 0 first, as the cast to unsigned would turn it into a huge
    // delay.
    const auto delay = static_cast<uint32_t>(std::max(TheOptionValues().toolTipPreDelay, 0));
    if (ElapsedTicks(now, owner.since) <= delay || text.IsEmpty()) {
        return;
    }
    auto* tooltip = new TooltipGump(text);
    int32_t cursorWidth = 0, cursorHeight = 0;
    GetCursorImageSize(cursorWidth, cursorHeight);
    TooltipPlacement place =
        PlaceTooltip(pointerX, pointerY, tooltip->Width(), tooltip->Height(), cursorWidth,
                     TheDisplayGeometry().GameAreaSize.width, TheDisplayGeometry().GameAreaSize.height);
    if (gump->Is(GumpKind::InputControl) || gump->Is(GumpKind::UnicodeInputControl)) {
        place = KeepTooltipOffField(place, tooltip->Width(), tooltip->Height(), gump->ScreenRect(),
                                    TheDisplayGeometry().GameAreaSize.height);
    }
    // The tooltip linked itself into the window list while being built, so it has to be closed,
    // not merely left unused.
    if (!place.shown) {
        tooltip->Close();
        return;
    }
    tooltip->MoveTo(place.x, place.y, false);
}
