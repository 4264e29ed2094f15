// Services of the world view whose own code is not written yet.
#include "core/stub_trace.h"
#include "gfx/painter.h"
#include "settings/option_hooks.h"
#include "ui/view_hooks.h"
#include "view/death_notice.h"
#include "view/game_screen_services.h"
#include "view/lighting_passes.h"
#include "view/name_plate_gump.h"
#include "view/object_picking.h"
#include "view/play_effects.h"
#include "view/transparency_circle.h"
#include "view/view_art_pending.h"
#include "view/view_hooks_install.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/object_view_hooks.h"
#include "world/view_hooks.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

void InitWorldViewState() {}
void InitWeather() {}
void ReleaseWeather() {}
void LoadLightData() {}
void ReleaseLightData() {}
void CreateStartupWindows() {}

void StepAlongPath() {
    RecordStubCall("StepAlongPath");
}
void UpdateWeather() {
    RecordStubCall("UpdateWeather");
}
void ClearHighlightedObject() {}
void ResetLightLevels() {}
void TransparencyCircle::SetRadius(int) {}
void TransparencyCircle::SetCentre(int, int) {}

uint32_t ServerObjectSerialAtScreenPoint(int32_t, int32_t) {
    return 0;
}
uint32_t PopupHelpCandidateAtScreenPoint(int32_t, int32_t) {
    return 0;
}
bool WorldObjectExists(uint32_t) {
    return false;
}
bool LandTileAtScreenPoint(int32_t, int32_t, int32_t&, int32_t&) {
    return false;
}

void CreateMovingEffectObjToObj(uint16_t graphic, WorldObject*, WorldObject*, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectObjToObj " + std::to_string(graphic));
}
void CreateMovingEffectObjToLoc(uint16_t graphic, WorldObject*, EffectPoint, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectObjToLoc " + std::to_string(graphic));
}
void CreateMovingEffectLocToObj(uint16_t graphic, EffectPoint, WorldObject*, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectLocToObj " + std::to_string(graphic));
}
void CreateMovingEffectLocToLoc(uint16_t graphic, EffectPoint, EffectPoint, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectLocToLoc " + std::to_string(graphic));
}
void StopWeather() {
    RecordStubCall("StopWeather");
}
void PlayMusic(int32_t song, int32_t, int32_t) {
    RecordStubCall("PlayMusic " + std::to_string(song));
}
void ClearAllOverheadTexts() {
    RecordStubCall("ClearAllOverheadTexts");
}

namespace {

bool IsObjectHidden(const WorldObject*) {
    return false;
}
void PrepareLandTile(WorldObject*) {}
void ComputeMobileAnimatedBounds(Mobile*) {}
bool HitTestMobile(const Mobile*, int32_t, int32_t) {
    return false;
}
bool MountIconRectOf(const Mobile*, Rect&) {
    return false;
}

void InvalidateObjectLightArea(WorldObject*) {
    RecordStubCall("InvalidateLightArea");
}
int32_t globalLightLevel = 0;
int32_t GlobalLightLevel() {
    return globalLightLevel;
}
void SetLightLevel(int32_t level) {
    globalLightLevel = level;
}

// The animation list stand-in only keeps the mobile's list place and running mark.
void AddToAnimationList(Mobile* mobile) {
    mobile->animationListPlace = 0;
}
bool RemoveFromAnimationList(Mobile* mobile, bool) {
    mobile->animationListPlace = -1;
    mobile->actionState.running = false;
    mobile->dying = false;
    return false;
}
bool IsSequenceOpen() {
    return false;
}
void AppendToSequence(uint8_t, std::span<const uint8_t>) {}
void RemoveEffectsOf(const WorldObject*) {}
void ForgetObject(const WorldObject*) {}
WorldObject* PickAtScreen(int32_t, int32_t, bool) {
    return nullptr;
}

} // namespace

void NamePlateGump::FollowObject() {}

void MonoLightingPass(const Rect&) {}
void ColouredLightingPass(const Rect&) {}
void ShowDeathNotice() {
    RecordStubCall("ShowDeathNotice");
}

namespace {

// A colour of its own for every id, bright enough to see.
uint16_t StandInColour(int32_t id) {
    const auto mix = static_cast<uint32_t>(id) * 2654435761u;
    return static_cast<uint16_t>(((mix >> 3) & 0x3DEF) | 0x4210);
}

// A plain diamond of the land id's colour in place of its art.
void DrawStandInDiamond(int32_t landId, int32_t x, int32_t y, const Rect& clip, bool grey) {
    Painter* painter = CurrentViewPainter();
    if (painter == nullptr) {
        return;
    }
    const uint16_t colour = grey ? GreyRamp()[StandInColour(landId) & 0x7FFF] : StandInColour(landId);
    for (int32_t row = 0; row < 43; ++row) {
        const int32_t half = row < 22 ? row + 1 : 44 - row;
        painter->FillRect(Intersect({x + 22 - half, y + row, x + 22 + half, y + row + 1}, clip), colour);
    }
}

int32_t ColumnKey(const WorldObject& tile) {
    return tile.x - tile.y + TheWorldModel().terrain.mapWidth;
}

bool StandInFrame(const AnimationRecord& record, int32_t index, AnimationFrame& out) {
    if (index < 0 || index >= record.frameCount) {
        return false;
    }
    out.width = static_cast<uint16_t>(record.bytes[0]);
    out.height = static_cast<uint16_t>(record.bytes[1]);
    out.centreX = static_cast<int16_t>(out.width / 2);
    out.centreY = static_cast<int16_t>(-out.height / 4);
    out.runs = {record.bytes + 2, record.length - 2};
    return true;
}

int32_t SignExtend10(uint32_t value) {
    return static_cast<int32_t>(value & 0x3FF) - ((value & 0x200) != 0 ? 0x400 : 0);
}

} // namespace

void ComputeLandTileBounds(LandTile& tile) {
    const int32_t left = 22 * ColumnKey(tile) - 22;
    const int32_t top = 22 * (tile.x + tile.y) - 4 * tile.z;
    tile.bounds = {left, top, left + 44, top + 44};
}

void ComputeStretchedLandTileBounds(StretchedLandTile& tile) {
    const int32_t left = 22 * ColumnKey(tile) - 22;
    const int32_t row = 22 * (tile.x + tile.y);
    const std::array<int32_t, 4> corners{
        row - 4 * tile.cornerHeights[0], row - 4 * tile.cornerHeights[1] + 22,
        row - 4 * tile.cornerHeights[2] + 44, row - 4 * tile.cornerHeights[3] + 22};
    tile.bounds = {left, *std::min_element(corners.begin(), corners.end()), left + 44,
                   *std::max_element(corners.begin(), corners.end())};
}

void DrawLandTile(LandTile& tile, const Rect& clip) {
    const Point topLeft = ViewTopLeft();
    DrawFlatLandTile(tile.graphic, tile.bounds.left - topLeft.x, tile.bounds.top - topLeft.y, clip);
}

void DrawStretchedLandTile(StretchedLandTile& tile, const Rect& clip) {
    const Point topLeft = ViewTopLeft();
    DrawFlatLandTile(tile.graphic, tile.bounds.left - topLeft.x,
                     22 * (tile.x + tile.y) - 4 * tile.z - topLeft.y, clip);
}

void DrawFlatLandTile(int32_t landId, int32_t x, int32_t y, const Rect& clip) {
    DrawStandInDiamond(landId, x, y, clip, false);
}

void DrawFlatLandTileGrey(int32_t landId, int32_t x, int32_t y, const Rect& clip) {
    DrawStandInDiamond(landId, x, y, clip, true);
}

// Every record is a box of its own colour and size: two size bytes, then runs of one row each.
const AnimationRecord* GetAnimationRecord(int32_t recordId) {
    static AnimationRecord record;
    static std::vector<uint8_t> bytes;
    static std::array<uint16_t, 256> palette{};
    const int32_t body = recordId / 175;
    const int32_t width = 10 + (body % 3) * 4;
    const int32_t height = 30 + (body % 4) * 8;
    bytes.assign({static_cast<uint8_t>(width), static_cast<uint8_t>(height)});
    for (int32_t row = 0; row < height; ++row) {
        const uint32_t header = static_cast<uint32_t>(width) |
                                (static_cast<uint32_t>(row - height + height / 4) & 0x3FF) << 12 |
                                (static_cast<uint32_t>(-width / 2) & 0x3FF) << 22;
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(header >> shift));
        }
        bytes.insert(bytes.end(), static_cast<size_t>(width), uint8_t{1});
    }
    for (uint8_t end : {0xFF, 0x7F, 0xFF, 0x7F}) {
        bytes.push_back(end);
    }
    palette[1] = StandInColour(body);
    record = {palette.data(), 10, StandInFrame, bytes.data(), bytes.size()};
    return &record;
}

void DrawAnimationFrame(bool mirrored, uint32_t, int32_t x, int32_t y, const Rect& clip,
                        const uint16_t* palette, std::span<const uint8_t> runs) {
    Painter* painter = CurrentViewPainter();
    if (painter == nullptr || palette == nullptr) {
        return;
    }
    const Point topLeft = ViewTopLeft();
    const int32_t x0 = x - topLeft.x;
    const int32_t y0 = y - topLeft.y;
    size_t at = 0;
    while (at + 4 <= runs.size()) {
        const uint32_t header =
            runs[at] | runs[at + 1] << 8 | runs[at + 2] << 16 | static_cast<uint32_t>(runs[at + 3]) << 24;
        at += 4;
        if (header == 0x7FFF7FFF) {
            return;
        }
        const int32_t count = static_cast<int32_t>(header & 0xFFF);
        if (at + static_cast<size_t>(count) > runs.size()) {
            return;
        }
        const int32_t row = y0 + SignExtend10(header >> 12);
        const int32_t xo = SignExtend10(header >> 22);
        for (int32_t k = 0; k < count && row >= clip.top && row < clip.bottom; ++k) {
            const int32_t column = mirrored ? x0 - xo - count + k : x0 + xo + k;
            const uint8_t index = runs[at + static_cast<size_t>(mirrored ? count - 1 - k : k)];
            if (column >= clip.left && column < clip.right) {
                if (uint16_t* pixel = painter->PixelAt(column, row)) {
                    *pixel = palette[index];
                }
            }
        }
        at += static_cast<size_t>(count);
    }
}

void DrawAnimationShadow(bool, int32_t, int32_t, const Rect&, std::span<const uint8_t>) {}

int32_t MountItemToBody(int32_t) {
    return 200;
}

bool FemaleEquipmentAnim(int32_t, int32_t&) {
    return false;
}

const MountTableEntry& MountTableEntryFor(int32_t) {
    static const MountTableEntry first{16045, 132, 4, 160, 195};
    return first;
}

bool IsInMountTable(int32_t) {
    return false;
}

void GetMountRect(int32_t mountGraphic, int32_t x, int32_t y, int32_t& right, int32_t& left, int32_t& top,
                  int32_t& bottom) {
    const MountTableEntry& entry = MountTableEntryFor(mountGraphic);
    left = x - entry.width / 2;
    top = y - entry.height / 2;
    right = left + entry.width;
    bottom = top + entry.height;
}

void LayoutGameAreaEdges() {}

namespace {

void TickViewAnimationsStub() {}
std::vector<std::pair<uint32_t, Gump*>> MakeNamePlatesInViewStub() {
    return {};
}

void UpdateRoofClipHeightStub() {
    RecordStubCall("UpdateRoofClipHeight");
}

} // namespace

void InstallViewStubs() {
    ObjectViewHooks& objects = TheObjectViewHooks();
    objects.isHidden = IsObjectHidden;
    objects.prepareLandTile = PrepareLandTile;
    objects.computeAnimatedBounds = ComputeMobileAnimatedBounds;
    objects.hitTest = HitTestMobile;
    objects.mountIconRect = MountIconRectOf;

    WorldViewHooks& world = TheWorldViewHooks();
    world.invalidateLightArea = InvalidateObjectLightArea;
    world.globalLightLevel = GlobalLightLevel;
    world.setGlobalLightLevel = SetLightLevel;
    world.pickObjectAtScreen = PickAtScreen;
    world.removeEffectsBoundTo = RemoveEffectsOf;
    world.forgetViewObject = ForgetObject;
    world.isEffectSequenceOpen = IsSequenceOpen;
    world.appendToEffectSequence = AppendToSequence;
    world.addToAnimationList = AddToAnimationList;
    world.removeFromAnimationList = RemoveFromAnimationList;
    OptionHooks& options = TheOptionHooks();
    options.setTransparencyCircleRadius = TransparencyCircle::SetRadius;
    options.layoutGameAreaEdges = LayoutGameAreaEdges;
    UiViewHooks& ui = TheUiViewHooks();
    ui.tickViewAnimations = TickViewAnimationsStub;
    ui.makeNamePlatesInView = MakeNamePlatesInViewStub;
    TheWorldViewHooks().updateRoofClipHeight = UpdateRoofClipHeightStub;
}
