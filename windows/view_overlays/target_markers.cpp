/*
 * Shows a marker with a hit bar beneath a mobile, with separate places for the last target and the
 * attack target. A new TargetGump enters itself in the context's marker list, takes a slot in the
 * status bar table and asks the server for the mobile's status; SetHits then redraws the bar.
 * Animate looks the mobile up again, moves the marker after it and closes it when the mobile is
 * gone. Closing leaves the list and, unless a visible status window shows the same serial, gives
 * the slot back.
 */
#include "windows/view_overlays/target_markers.h"

#include "core/hook_tables.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/builders/action_builders.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/gump_art.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "view/mobile_looks.h"
#include "view/world_view_frame.h"
#include "windows/character/status_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/window_openers.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/party_roster.h"

#include <algorithm>

namespace {

constexpr uint8_t StatusRequestType = 4;
constexpr int32_t MarkerGap = 10;
constexpr uint8_t PoisonedFlag = 0x04;

struct MarkerState {
    // Weak references: the list owns no marker. Readers skip dead entries, and the next marker to
    // close sweeps them out.
    std::vector<Weak<TargetGump>> markers;
    Weak<TargetGump> lastTarget;
    Weak<TargetGump> attackTarget;
    // Outlives the marker: closing the marker leaves the serial and the kind as they were.
    uint32_t lastTargetSerial = 0;
    int32_t lastTargetKind = 0;
};

MarkerState& State() {
    return ContextObject<MarkerState>();
}

void SetHueNumber(Painter& painter, int32_t hue) {
    // Hue numbers count from 1 and the painter's from 0, so 53 selects 52; 0 and below select 0 as
    // well.
    painter.SetHue(std::max(hue, 1) - 1);
}

// The slot range of the serial: the first free slot, else the first whose serial has no marker,
// whose status windows close; none when every slot of the range belongs to a marker.
void TakeSlot(uint32_t serial) {
    auto& slots = StatusBarSlots::Table();
    // The whole table is searched, not just the range, so a serial never gets a second slot after
    // its party membership changed.
    if (std::find(slots.begin(), slots.end(), serial) != slots.end()) {
        return;
    }
    const bool party = PartyRoster::Contains(serial);
    // Party members use the first PartySlots entries and everyone else the rest, so neither group
    // can push out the other.
    const auto first = slots.begin() + (party ? 0 : StatusBarSlots::PartySlots);
    const auto last = party ? slots.begin() + StatusBarSlots::PartySlots : slots.end();
    if (auto free = std::find(first, last, 0u); free != last) {
        *free = serial;
        return;
    }
    for (auto slot = first; slot != last; ++slot) {
        if (FindTargetGumpBySerial(*slot) == nullptr) {
            const uint32_t previous = *slot;
            SendExtendedCommand0C(previous);
            // A serial may have several status windows. The loop ends only because a closed window
            // is no longer found.
            while (StatusGump* status = FindStatusGumpBySerial(previous)) {
                status->Close();
            }
            *slot = serial;
            return;
        }
    }
}

TargetGump* ShowMarker(Mobile* mobile, int32_t kind, Weak<TargetGump>& holder) {
    // The old marker must close before the new one is built. Its OnClosing can zero the slot of
    // its serial, and for the same mobile that would be the slot the new marker has just taken.
    if (TargetGump* old = holder.Get()) {
        holder.Reset();
        old->Close();
    }
    auto* marker = new TargetGump(mobile, kind);
    marker->Link(nullptr);
    holder = marker;
    return marker;
}

} // namespace

// Gives the right edge of the filled part, one less than the share of BarWidth and at least 0, so
// 0 of 50 gives 0. A maximum of 0, or a current value above the maximum, counts as full.
int32_t TargetBarFill(int32_t current, int32_t maximum) {
    const double fraction = current <= maximum && maximum != 0
                                ? static_cast<double>(current) / static_cast<double>(maximum)
                                : 1.0;
    return std::max(static_cast<int32_t>(TargetGump::BarWidth * fraction) - 1, 0);
}

// The mobile must not be null, as its serial is read at once. Bounds and stride come from the
// marker art and are set before Render, which creates the picture without naming a size.
TargetGump::TargetGump(Mobile* mobile, int32_t kind)
    : Gump(0, 0, nullptr, 1, 0, 0), serial_(mobile->Serial()), mobile_(mobile), kind_(kind) {
    AddKind(GumpKind::TargetGump);
    SetTypeName("target gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(MarkerArt, &width, &height);
    SetBounds(0, 0, width, height);
    SetRowStride(width);
    Render();
    State().markers.push_back(Weak<TargetGump>(this));
    TakeSlot(serial_);
    PacketWriter packet(16);
    BuildStatusRequestPacket(packet, StatusRequestType, serial_);
    SendPacket(packet);
}

void TargetGump::SetHits(int32_t maximum, int32_t current) {
    maxHits_ = maximum;
    hits_ = current;
    Render();
}

void TargetGump::Render() {
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    Mobile* mobile = mobile_.Get();
    Painter painter(picture->View());
    if (mobile != nullptr) {
        SetHueNumber(painter, GetNotorietyHue(mobile));
        DrawGumpArt(painter, Blit_HueKeyed, MarkerArt, 0, 0);
    } else {
        // Without its mobile the marker has no notoriety to show, so the art keeps its own colours
        // and no bar follows.
        DrawGumpArt(painter, Blit_CopyKeyed, MarkerArt, 0, 0);
    }
    if (mobile == nullptr || !mobile->IsMobile()) {
        return;
    }
    // A copy of the painter, so the clip and the hue of the bar stay off the first one. The bar
    // art is drawn whole and the clip cuts it at the fill width.
    Painter bar = painter;
    bar.SetClip({0, 0, TargetBarFill(hits_, maxHits_), Height()});
    SetHueNumber(bar, (mobile->statusFlags & PoisonedFlag) != 0 ? PoisonedBarHue : BarHue);
    DrawGumpArt(bar, Blit_HueKeyed, BarArt, 0, 0);
}

// Clicks on a marker do nothing; they only give the pointer back.
void TargetGump::OnLButtonDown(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}
void TargetGump::OnLButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}
void TargetGump::OnRButtonDown(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}
void TargetGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void TargetGump::Animate() {
    // Looked up by serial on each pass, so a mobile that was destroyed and made again under the
    // same serial is picked up, and mobile_ follows it.
    DynamicObject* object = FindObjectBySerial(serial_);
    if (object == nullptr || !object->IsMobile()) {
        Close();
        return;
    }
    mobile_ = static_cast<Mobile*>(object);
    Render();
    const Point view = ViewTopLeft();
    const int32_t px = object->bounds.left + (object->bounds.right - object->bounds.left) / 2;
    const int32_t py = object->bounds.bottom;
    const Point offset = TheDisplayGeometry().GameAreaOffset;
    // Centred below the mobile: with an offset of 4, a middle at 300, the view at 100 and a width
    // of 40, x = 4 + 300 - 100 - 20 = 184.
    int32_t x = offset.x + px - view.x - Width() / 2;
    int32_t y = offset.y + py - view.y + MarkerGap;
    // The limits apply to the top left corner of the marker.
    x = std::clamp(x, offset.x, offset.x + GetViewWidth());
    y = std::clamp(y, offset.y, offset.y + GetViewHeight());
    // MoveBy takes a distance, so the present corner is subtracted from the wanted one.
    MoveBy(x - Left(), y - Top(), false);
}

void TargetGump::OnClosing() {
    MarkerState& state = State();
    std::erase_if(state.markers, [this](const Weak<TargetGump>& marker) {
        return marker.Get() == nullptr || marker.Get() == this;
    });
    // A visible status window for the serial still needs the slot, so then neither the command is
    // sent nor the slot cleared.
    const StatusGump* status = FindStatusGumpBySerial(serial_);
    if (status == nullptr || !status->IsVisible()) {
        SendExtendedCommand0C(serial_);
        for (uint32_t& slot : StatusBarSlots::Table()) {
            slot = slot == serial_ ? 0 : slot;
        }
    }
}

std::vector<TargetGump*> TargetGumpList() {
    // A fresh list, not the stored one: closing a marker erases from the stored list, which would
    // upset a loop running over it.
    std::vector<TargetGump*> live;
    for (const Weak<TargetGump>& marker : State().markers) {
        if (TargetGump* gump = marker.Get(); gump != nullptr && !gump->IsClosed()) {
            live.push_back(gump);
        }
    }
    return live;
}

TargetGump* FindTargetGumpBySerial(uint32_t serial) {
    for (TargetGump* marker : TargetGumpList()) {
        if (marker->Serial() == serial) {
            return marker;
        }
    }
    return nullptr;
}

void CloseTargetMarkerByKind(int32_t kind) {
    for (TargetGump* marker : TargetGumpList()) {
        if (marker->MarkerKind() == kind) {
            marker->Close();
            // Only the first marker of the kind closes.
            return;
        }
    }
}

int32_t LastTargetKind() {
    return State().lastTargetKind;
}

void ShowLastTarget(Mobile* mobile) {
    if (mobile == nullptr) {
        return;
    }
    // ShowMarker replaces the former last target's marker. A null mobile returned earlier and left
    // the marker, kind and serial untouched.
    ShowMarker(mobile, TargetGump::LastTargetKind, State().lastTarget);
    State().lastTargetKind = 1;
    State().lastTargetSerial = mobile->Serial();
}

void ShowAttackTarget(WorldObject* object) {
    if (object == nullptr || !object->IsMobile()) {
        return;
    }
    // Has its own holder, so it can stand beside the last target's marker, even on the same
    // mobile. No serial is remembered for it.
    ShowMarker(static_cast<Mobile*>(object), TargetGump::AttackTargetKind, State().attackTarget);
}

uint32_t LastTargetSerial() {
    return State().lastTargetSerial;
}

void CloseTargetMarkers() {
    // Closes at most one marker of each of these kinds; a kind without a marker is passed over.
    for (int32_t kind = 1; kind <= 3; ++kind) {
        CloseTargetMarkerByKind(kind);
    }
}

void DeleteAllTargetMarkers() {
    for (TargetGump* marker : TargetGumpList()) {
        marker->Close();
    }
}

void SetTargetMarkerHits(const Mobile* mobile, int32_t maxHits, int32_t hits) {
    for (TargetGump* marker : TargetGumpList()) {
        // The loop goes on after a match, since one mobile can carry both a last-target and an
        // attack marker.
        if (mobile != nullptr && marker->Serial() == mobile->Serial()) {
            marker->SetHits(maxHits, hits);
        }
    }
}
