/*
 * Draws and runs a mobile's status window, as a full sheet of figures or as a small bar, and keeps
 * the table of bar slots. The free functions at the end find the open windows by serial and store
 * new values in their records; Redraw then paints these into layer pictures, which Draw copies to
 * the screen. Bars dragged against each other join a group, a chain of weak links whose head alone
 * keeps the outermost members. When the last window of a mobile closes, the server is told and the
 * slot is freed, unless a target marker still shows the mobile.
 */
#include "windows/character/status_gump.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "display/system_lines.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/game_requests.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/application_requests.h"
#include "ui/button.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "ui/tooltips.h"
#include "view/game_area_gump.h"
#include "view/mobile_looks.h"
#include "view/target_answers.h"
#include "view/world_actions.h"
#include "windows/books/spell_table.h"
#include "windows/desktop/play_windows.h"
#include "windows/server/extended_command_windows.h"
#include "windows/view_overlays/target_markers.h"
#include "world/dynamic_object.h"
#include "world/gump_owner.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/party_roster.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t FullArt = 10860;
constexpr int32_t PlayerBarArt = 2051;
constexpr int32_t WarBarArt = 2055;
constexpr int32_t OtherBarArt = 2052;
constexpr int32_t BarBackgroundArt = 2053;
constexpr int32_t BarArt = 2054;
constexpr int32_t PoisonedBarArt = 2056;
constexpr int32_t BlessedBarArt = 2057;
constexpr int32_t PartyBarBackgroundArt = 40;
constexpr int32_t PartyBarArt = 41;
// Indexed by the lock state, which SetStatLocks and CycleLock keep within 0 to 2.
constexpr std::array<int32_t, 3> LockArts{2435, 2437, 2092};
// One height per stat, beside the strength, dexterity and intelligence figures that RedrawTexts
// puts at 87, 115 and 143.
constexpr std::array<int32_t, 3> LockY{78, 105, 133};
constexpr int32_t LockX = 40;
constexpr int32_t TextFont = 1;
constexpr int32_t NameFont = 3;
constexpr int32_t GreyHue = 902;
constexpr int32_t SelfHue = 1153;
constexpr int32_t BarHeight = 11;
constexpr int32_t BarX = 34;
constexpr int32_t EmptyBarWidth = 114;
constexpr uint8_t PoisonedFlag = 0x04;
constexpr uint8_t BlessedFlag = 0x08;
constexpr int32_t DragThreshold = 4;
constexpr int32_t FirstPartySpell = 29;
constexpr int32_t SecondPartySpell = 11;
constexpr uint8_t StatusRequest = 4;
constexpr int32_t TargetCursorKind = 19;
constexpr const char* ReuseMessage =
    "You have too many non-party status bars open, reusing old status bar for new one.";

// The values are the layer numbers of the window's pictures. Draw shows Full or Bar and lays Texts
// over either, so Texts has to be emptied whenever the window changes between sheet and bar.
enum class Sheet : int32_t { Full = 0, Bar = 1, Texts = 2 };

Image16* LayerOf(const Gump& gump, Sheet layer) {
    return gump.LayerPicture(static_cast<int32_t>(layer));
}

bool IsPlayerSerialValue(uint32_t serial) {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && serial != 0 && player->Serial() == serial;
}

// Every top-level status window of the serial except one, front first.
std::vector<StatusGump*> StatusWindowsOf(uint32_t serial, const Gump* except) {
    // The windows are gathered before anything is done to them, so callers may close or unlink
    // them while going through the result.
    std::vector<StatusGump*> found;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* status = gump_cast<StatusGump>(gump);
            status != nullptr && status != except && !status->IsClosed() && status->Serial() == serial) {
            found.push_back(status);
        }
    }
    return found;
}

void ClearLayer(Image16* picture) {
    if (picture != nullptr) {
        std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    }
}

int32_t HitsBarArt(uint8_t flags) {
    // Poison wins over the blessed flag when both are set, here and in PartyHitsHue.
    return (flags & PoisonedFlag) != 0 ? PoisonedBarArt : (flags & BlessedFlag) != 0 ? BlessedBarArt : BarArt;
}

int32_t PartyHitsHue(uint8_t flags) {
    return (flags & PoisonedFlag) != 0 ? 368 : (flags & BlessedFlag) != 0 ? 53 : 0;
}

void SetHueNumber(Painter& painter, int32_t hue) {
    // Hue numbers count from 1 while the painter counts from 0, so 902 becomes 901. Zero and
    // negative hues are raised to 1 first and give 0.
    painter.SetHue(std::max(hue, 1) - 1);
}

void DrawBar(Painter& painter, int32_t y, int32_t current, int32_t maximum, int32_t art, int32_t hue,
             bool party) {
    // The empty bar is drawn in full and the filled part goes over it, cut off at its right edge.
    // The clip is set on a copy, so the caller's painter can draw the next bar unclipped.
    DrawGumpArt(painter, Blit_CopyKeyed, party ? PartyBarBackgroundArt : BarBackgroundArt, BarX, y);
    const int32_t filled = StatusGump::FilledWidth(StatusGump::BarWidth, current, maximum);
    if (filled <= 0) {
        return;
    }
    Painter clipped = painter;
    clipped.SetClip({BarX, y, BarX + filled, y + BarHeight});
    if (party && hue != 0) {
        SetHueNumber(clipped, hue);
        DrawGumpArt(clipped, Blit_HueKeyed, art, BarX, y);
    } else {
        DrawGumpArt(clipped, Blit_CopyKeyed, art, BarX, y);
    }
}

void DrawCentred(Painter& painter, int32_t x, int32_t y, int32_t width, const std::string& text) {
    AsciiFont::DrawTextWrapped(painter, x, y, TextFont, GreyHue, text.c_str(), width, 0, true);
}

void DrawAt(Painter& painter, int32_t x, int32_t y, const std::string& text) {
    AsciiFont::DrawText(painter, x, y, TextFont, GreyHue, text.c_str());
}

void SendStatusRequest(uint32_t serial) {
    PacketWriter packet(10);
    BuildStatusRequestPacket(packet, StatusRequest, serial);
    SendPacket(packet);
}

// Tells the server the mobile's bar is gone, so it stops sending that mobile's status.
void SendBarClosed(uint32_t serial) {
    PacketWriter packet(9);
    PacketBeginExtended(packet, 0x0C);
    PacketWriteUInt32(packet, serial);
    SendPacket(packet);
}

void SendStatLock(int32_t stat, int32_t state) {
    PacketWriter packet(7);
    PacketBeginExtended(packet, 0x1A);
    PacketWriteByte(packet, static_cast<uint8_t>(stat));
    PacketWriteByte(packet, static_cast<uint8_t>(state));
    SendPacket(packet);
}

} // namespace

namespace StatusBarSlots {

namespace {

// Zero marks a free slot. The first PartySlots entries belong to party members, the rest up to
// Count to other mobiles.
struct SlotTable {
    std::array<uint32_t, Count> slots{};
};

} // namespace

std::array<uint32_t, Count>& Table() {
    return ContextObject<SlotTable>().slots;
}

void Clear() {
    Table().fill(0);
}

// Gives the serial a slot and returns its index, or -1 when it gets none. Party members are held
// to the party slots and other mobiles to the rest; the player outside a party takes no slot at
// all. With no ordinary slot left, an older bar is closed to make room, whereas a full party range
// simply yields -1.
int32_t Assign(uint32_t serial, bool partyMember, bool isPlayer) {
    auto& slots = Table();
    // Looks through the slots from the first bound up to but not including the second, and takes a
    // slot that is empty or already holds the serial, whichever comes first.
    const auto firstOf = [&](int32_t from, int32_t to) {
        for (int32_t slot = from; slot < to; ++slot) {
            if (slots[static_cast<size_t>(slot)] == 0 || slots[static_cast<size_t>(slot)] == serial) {
                return slot;
            }
        }
        return -1;
    };
    if (partyMember) {
        // A mobile that joined the party while holding an ordinary slot is moved rather than
        // entered twice. The search then finds its new party slot, because that range comes first
        // in the table.
        if (MoveToPartySlot(serial)) {
            return static_cast<int32_t>(std::find(slots.begin(), slots.end(), serial) - slots.begin());
        }
        const int32_t slot = firstOf(0, PartySlots);
        if (slot >= 0) {
            slots[static_cast<size_t>(slot)] = serial;
        }
        return slot;
    }
    if (isPlayer) {
        return -1;
    }
    if (const int32_t slot = firstOf(PartySlots, Count); slot >= 0) {
        slots[static_cast<size_t>(slot)] = serial;
        return slot;
    }
    // The first bar whose mobile no target marker shows gives way; with a marker on every one, the
    // new window goes without a slot.
    int32_t reused = PartySlots;
    while (reused < Count && FindTargetGumpBySerial(slots[static_cast<size_t>(reused)]) != nullptr) {
        ++reused;
    }
    if (reused == Count) {
        return -1;
    }
    const uint32_t old = slots[static_cast<size_t>(reused)];
    // The last of the old serial's windows to close sends the close request once and frees the slot.
    for (StatusGump* window : StatusWindowsOf(old, nullptr)) {
        window->Close();
    }
    // If the slot still holds the old serial, no closing window has released it, so the request is
    // sent from here instead.
    if (slots[static_cast<size_t>(reused)] == old) {
        SendBarClosed(old);
    }
    slots[static_cast<size_t>(reused)] = serial;
    ShowSystemMessage(0, 3, ReuseMessage);
    return reused;
}

// Moves a serial from an ordinary slot to the first free party slot. It returns false and leaves
// the table as it was when the serial holds no ordinary slot or the party slots are full.
bool MoveToPartySlot(uint32_t serial) {
    auto& slots = Table();
    const auto held = std::find(slots.begin() + PartySlots, slots.end(), serial);
    // Zero has to be refused, because the search above would match it with any free slot.
    if (serial == 0 || held == slots.end()) {
        return false;
    }
    const auto free = std::find(slots.begin(), slots.begin() + PartySlots, 0u);
    if (free == slots.begin() + PartySlots) {
        return false;
    }
    *free = serial;
    *held = 0;
    return true;
}

void Free(uint32_t serial) {
    // The whole table is searched, since a serial can stand in more than one slot: Assign may take
    // an empty slot that lies before the one already held.
    for (uint32_t& slot : Table()) {
        if (slot == serial) {
            slot = 0;
        }
    }
}

} // namespace StatusBarSlots

std::string StatusRecordName(const StatusRecord& info) {
    // The name is a fixed array that may be filled to its end without a terminator, so the end of
    // the array also ends the name.
    const auto end = std::find(info.name.begin(), info.name.end(), '\0');
    return std::string(info.name.begin(), end);
}

StatusGump* FindStatusGumpBySerial(uint32_t serial) {
    const std::vector<StatusGump*> windows = StatusWindowsOf(serial, nullptr);
    return windows.empty() ? nullptr : windows.front();
}

// Builds the window under the pointer, unlinked: the caller links it into the window list. An
// object that is null or no mobile leaves serial 0, and such a window takes no slot. The pictures
// and lock buttons are made before the first Redraw, which paints into them.
StatusGump::StatusGump(WorldObject* object, bool startAsBar) : Gump(0, 0, nullptr, 3, 0, 0) {
    AddKind(GumpKind::StatusGump);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("status gump");
    Mobile* mobile = ObjectIsMobile(object) ? static_cast<Mobile*>(object) : nullptr;
    mobile_ = Weak<Mobile>(mobile);
    serial_ = mobile != nullptr ? mobile->Serial() : 0;
    SetOwnerSerial(serial_);
    isPlayer_ = IsPlayerSerialValue(serial_);
    if (serial_ != 0) {
        StatusBarSlots::Assign(serial_, PartyRoster::Contains(serial_), isPlayer_);
    }
    // The last status record is kept only for the mobile it came with. Whoever opens a window asks the
    // server for the mobile's status, so a new window of another mobile fills when the answer comes.
    if (mobile != nullptr && ThePlayState().StatusSerial == serial_) {
        info_ = ThePlayState().Status;
    }

    int32_t width = 0, height = 0, barWidth = 0, barHeight = 0;
    GetGumpArtSize(FullArt, &width, &height);
    GetGumpArtSize(isPlayer_ ? PlayerBarArt : OtherBarArt, &barWidth, &barHeight);
    // Rounds the width up to a multiple of 8, so 401 becomes 408 and 400 stays 400.
    width = (width + 7) / 8 * 8;
    int32_t pointerX = 0, pointerY = 0;
    GetCursorPointerPosition(pointerX, pointerY);
    // The pointer lands in the middle of what is shown first, bar or sheet. With a game area 800
    // wide and a bar 150 wide, the left edge is held between 0 and 800 - 2 - 150 = 648.
    const int32_t shownWidth = startAsBar ? barWidth : width;
    const int32_t shownHeight = startAsBar ? barHeight : height;
    int32_t x = std::max(0, pointerX - shownWidth / 2);
    int32_t y = std::max(0, pointerY - shownHeight / 2);
    // The far edges stay strictly inside the game area's last column and row.
    x = std::max(0, std::min(x, TheDisplayGeometry().GameAreaSize.width - 2 - shownWidth));
    y = std::max(0, std::min(y, TheDisplayGeometry().GameAreaSize.height - 2 - shownHeight));
    // The bounds are those of the full sheet even when the window starts as a bar; the bar has its
    // own minimised size, so a later Restore has the full size to go back to.
    SetBounds(x, y, width, height);
    SetMinimisedSize(barWidth, barHeight);
    barWidth_ = barWidth;
    barHeight_ = barHeight;
    if (startAsBar) {
        Minimize();
        // The place is set again after minimising, so that the bar stands where its own size was
        // centred and clamped.
        MoveTo(x, y, false);
    }
    for (int32_t layer = 0; layer < LayerCount(); ++layer) {
        CreateLayerPicture(layer);
    }
    AddPartyButtons();
    // A callback receives nothing but the window, so each stat needs one of its own to carry its
    // number.
    static constexpr std::array<ButtonCallback, 3> LockClicks{
        [](Gump* window) { static_cast<StatusGump*>(window)->CycleLock(0); },
        [](Gump* window) { static_cast<StatusGump*>(window)->CycleLock(1); },
        [](Gump* window) { static_cast<StatusGump*>(window)->CycleLock(2); },
    };
    for (size_t stat = 0; stat < lockButtons_.size(); ++stat) {
        auto* button = new Button(LockX, LockY[stat], ButtonType::Push, 0, LockClicks[stat], LockArts[0],
                                  LockArts[0], 0);
        // The lock buttons stay hidden until SetStatLocks brings the states from the server.
        button->SetVisible(false);
        button->Link(this);
        lockButtons_[stat] = button;
    }
    Redraw(true, true, true, true);
    // An area of the sheet without art of its own that turns it into a bar. Redraw has to follow
    // Minimize, because it chooses between bars and figures by the state the window is in at that
    // moment.
    auto* minimise = new Button(
        385, 146, 408, 168, ButtonType::Push, 0,
        [](Gump* window) {
            ClearLayer(LayerOf(*window, Sheet::Texts));
            window->Minimize();
            static_cast<StatusGump*>(window)->Redraw(true, true, true, true);
        },
        0);
    minimise->Link(this);
}

StatusGump::~StatusGump() {
    // A window destroyed without having been closed must still leave its group and give up its
    // slot.
    if (!IsClosed()) {
        OnClosing();
    }
}

void StatusGump::OnClosing() {
    // Closing and destruction can both lead here, and the server must be told no more than once.
    if (slotReleased_) {
        return;
    }
    slotReleased_ = true;
    // The group is left even when another window keeps the slot, because the neighbours and the
    // chain must not go on counting this window as a member.
    Ungroup();
    // A second window of the same mobile, or a target marker, keeps the slot and the server's
    // interest.
    if (serial_ == 0 || !StatusWindowsOf(serial_, this).empty() ||
        FindTargetGumpBySerial(serial_) != nullptr) {
        return;
    }
    SendBarClosed(serial_);
    StatusBarSlots::Free(serial_);
}

// Returns the window's mobile, finding it again by serial when the weak reference has run out, for
// example after the mobile left and came back. Null means it is not known at present.
Mobile* StatusGump::LiveMobile() {
    if (Mobile* mobile = mobile_.Get()) {
        return mobile;
    }
    if (serial_ == 0) {
        return nullptr;
    }
    Mobile* found = AsMobile(FindObjectBySerial(serial_));
    // The player is also tried directly, in case the lookup by serial does not find it.
    if (found == nullptr && IsPlayerSerialValue(serial_)) {
        found = ThePlayer();
    }
    if (found != nullptr) {
        mobile_ = Weak<Mobile>(found);
        // Sent once per rediscovery, because later calls return early through the restored
        // reference. The answer refreshes values that may have become stale in the meantime.
        SendStatusRequest(serial_);
    }
    return found;
}

bool StatusGump::IsPartyBar() const {
    return serial_ != 0 && PartyRoster::Contains(serial_);
}

bool StatusGump::HasBarParts() const {
    return GroupHead() != nullptr;
}

// Part 0 is the leftmost member, 1 the rightmost, 2 the topmost and 3 the bottommost; other
// numbers are clamped to that range. A window without a group, or a group without that member,
// gives this window's own position.
Point StatusGump::BarPartPosition(int part) const {
    const StatusGump* head = GroupHead();
    if (head == nullptr) {
        return {Left(), Top()};
    }
    const std::array<const Weak<Gump>*, 4> parts{&head->leftmost_, &head->rightmost_, &head->topmost_,
                                                 &head->bottommost_};
    const Gump* member = parts[static_cast<size_t>(std::clamp(part, 0, 3))]->Get();
    return member != nullptr ? Point{member->Left(), member->Top()} : Point{Left(), Top()};
}
StatusGump* StatusGump::GroupHead() const {
    return gump_cast<StatusGump>(head_.Get());
}

// Gives the link itself, so callers can set or reset it. Any value other than the three named
// sides means above.
Weak<Gump>& StatusGump::SideLink(uint8_t side) {
    switch (side) {
    case RightOf:
        return right_;
    case LeftOf:
        return left_;
    case Below:
        return below_;
    default:
        return above_;
    }
}

StatusGump* StatusGump::Neighbour(uint8_t side) const {
    return gump_cast<StatusGump>(const_cast<StatusGump*>(this)->SideLink(side).Get());
}

// Lists the group in chain order, starting at the head, or just this window when it has no group.
// The list is a copy, so callers may close or unlink members while they go through it.
std::vector<StatusGump*> StatusGump::Members() {
    StatusGump* head = GroupHead();
    if (head == nullptr) {
        return {this};
    }
    std::vector<StatusGump*> members;
    // The cap on the count ends the walk even if the links were ever to form a ring.
    for (StatusGump* member = head; member != nullptr && members.size() < StatusBarSlots::Count * 4;
         member = gump_cast<StatusGump>(member->next_.Get())) {
        members.push_back(member);
    }
    return members;
}

// Tells on which side of the candidate this window would dock, or 0 when the two do not overlap or
// that side is taken. The larger offset decides. With windows of 100 by 50, the candidate at
// 200,100 and this one at 270,110, the offsets are 70 and 10, so the answer is RightOf. Equal
// offsets count as vertical, and two windows on the same spot give Below.
uint8_t StatusGump::SnapDirection(const StatusGump& candidate) const {
    const int32_t dx = Left() - candidate.Left(), dy = Top() - candidate.Top();
    const int32_t w = ShownWidth(), h = ShownHeight();
    // This window's size stands for both, which suits two bars of equal size. Windows that merely
    // touch, with an offset of exactly the width or height, do not count as overlapping.
    if (dx <= -w || dx >= w || dy <= -h || dy >= h) {
        return 0;
    }
    if (std::abs(dx) > std::abs(dy)) {
        if (dx >= 0) {
            return candidate.Neighbour(RightOf) == nullptr ? RightOf : 0;
        }
        return candidate.Neighbour(LeftOf) == nullptr ? LeftOf : 0;
    }
    if (dy >= 0) {
        return candidate.Neighbour(Below) == nullptr ? Below : 0;
    }
    return candidate.Neighbour(Above) == nullptr ? Above : 0;
}

// Called on the head, which holds the extremes for the whole group. A member replaces an extreme
// if it lies strictly further out, so on a tie the earlier one stays.
void StatusGump::UpdateExtremes(StatusGump& member) {
    const auto pick = [&member](Weak<Gump>& extreme, bool better) {
        if (extreme.Get() == nullptr || better) {
            extreme = Weak<Gump>(&member);
        }
    };
    pick(leftmost_, leftmost_.Get() != nullptr && member.Left() < leftmost_.Get()->Left());
    pick(rightmost_, rightmost_.Get() != nullptr && member.Left() > rightmost_.Get()->Left());
    pick(topmost_, topmost_.Get() != nullptr && member.Top() < topmost_.Get()->Top());
    pick(bottommost_, bottommost_.Get() != nullptr && member.Top() > bottommost_.Get()->Top());
}

// Starting from empty links is what lets an extreme move back inwards after a member has left;
// UpdateExtremes alone can only push it outwards.
void StatusGump::RecomputeExtremes() {
    leftmost_.Reset();
    rightmost_.Reset();
    topmost_.Reset();
    bottommost_.Reset();
    for (StatusGump* member : Members()) {
        UpdateExtremes(*member);
    }
}

// Docks this window on the given side of the candidate and adds it to the candidate's group. This
// window must have no group of its own, since its old chain would not be carried over; dragging
// ensures that by looking for candidates only while ungrouped.
void StatusGump::Join(StatusGump& candidate, uint8_t direction) {
    // The side links: the candidate and this window face each other, and the diagonal neighbours of
    // the candidate become this window's neighbours where they line up.
    static constexpr auto Opposite = [](uint8_t side) -> uint8_t {
        return side == RightOf ? LeftOf : side == LeftOf ? RightOf : side == Below ? Above : Below;
    };
    candidate.SideLink(direction) = Weak<Gump>(this);
    SideLink(Opposite(direction)) = Weak<Gump>(&candidate);
    const bool sideways = direction == RightOf || direction == LeftOf;
    for (const uint8_t across :
         sideways ? std::array<uint8_t, 2>{Above, Below} : std::array<uint8_t, 2>{LeftOf, RightOf}) {
        // For example, A has B above it and B has C to its right. When this window docks to the
        // right of A, the corner is B and the diagonal is C, so C becomes the neighbour above this
        // window and this window the one below C.
        StatusGump* corner = candidate.Neighbour(across);
        StatusGump* diagonal = corner != nullptr ? corner->Neighbour(direction) : nullptr;
        if (diagonal != nullptr && diagonal != this) {
            SideLink(across) = Weak<Gump>(diagonal);
            diagonal->SideLink(Opposite(across)) = Weak<Gump>(this);
        }
    }
    // A candidate on its own becomes the head of a new group of two. The head and next links must
    // be set before the extremes are computed, because that walks the chain.
    if (candidate.GroupHead() == nullptr) {
        candidate.head_ = Weak<Gump>(&candidate);
        candidate.next_ = Weak<Gump>(this);
        head_ = Weak<Gump>(&candidate);
        candidate.RecomputeExtremes();
    } else {
        StatusGump* head = candidate.GroupHead();
        head_ = Weak<Gump>(head);
        // The newcomer goes to the end of the chain, so the chain keeps the order of joining. The
        // extremes need just this one member compared, since nobody else has moved.
        StatusGump* last = head;
        for (size_t guard = 0; last->next_.Get() != nullptr && guard < StatusBarSlots::Count * 4; ++guard) {
            last = gump_cast<StatusGump>(last->next_.Get());
        }
        last->next_ = Weak<Gump>(this);
        head->UpdateExtremes(*this);
    }
    candidate_.Reset();
}

// Forgets this window's side of the group only; Ungroup repairs the links that other members hold
// to it.
void StatusGump::ClearGroupLinks() {
    for (Weak<Gump>* link : {&head_, &next_, &left_, &right_, &above_, &below_, &leftmost_, &rightmost_,
                             &topmost_, &bottommost_}) {
        link->Reset();
    }
}

// Takes this window out of its group and leaves the others grouped among themselves. When the
// middle one of three bars in a row leaves, the outer two stay in one group although no side link
// joins them any more.
void StatusGump::Ungroup() {
    StatusGump* head = GroupHead();
    if (head == nullptr) {
        return;
    }
    // The others must be listed before any link is cleared, because the walk depends on the links.
    std::vector<StatusGump*> remaining;
    for (StatusGump* member : Members()) {
        if (member != this) {
            remaining.push_back(member);
        }
    }
    for (uint8_t side : {RightOf, LeftOf, Below, Above}) {
        if (StatusGump* neighbour = Neighbour(side)) {
            const uint8_t back = side == RightOf  ? LeftOf
                                 : side == LeftOf ? RightOf
                                 : side == Below  ? Above
                                                  : Below;
            // The neighbour's link is cleared only if it really points here, so a link to some
            // other window survives.
            if (neighbour->Neighbour(back) == this) {
                neighbour->SideLink(back).Reset();
            }
        }
    }
    ClearGroupLinks();
    // One window is no group, so the last one left drops its links as well. Groups therefore have
    // at least two members, which the code below relies on when it takes the first remaining one.
    if (remaining.size() == 1) {
        remaining.front()->ClearGroupLinks();
        return;
    }
    StatusGump* newHead = remaining.front();
    // The chain is rebuilt in its old order. If the head was the one to leave, the next member
    // takes over, and since the extremes live on the head they are computed anew there.
    for (size_t index = 0; index < remaining.size(); ++index) {
        remaining[index]->head_ = Weak<Gump>(newHead);
        remaining[index]->next_ =
            index + 1 < remaining.size() ? Weak<Gump>(remaining[index + 1]) : Weak<Gump>();
    }
    newHead->RecomputeExtremes();
}

// Scales a bar to its value, rounding down: 30 of 120 on a width of 100 gives 25. A maximum of
// zero or less, or a value above the maximum, gives a full bar; this is tested first, so 0 of 0 is
// full and not empty.
int32_t StatusGump::FilledWidth(int32_t width, int32_t current, int32_t maximum) {
    if (current > maximum || maximum <= 0) {
        return width;
    }
    if (current <= 0) {
        return 0;
    }
    // The product is taken in 64 bits, as a large value times the width could overflow 32.
    return static_cast<int32_t>(static_cast<int64_t>(width) * current / maximum);
}

// Stores the numbers without painting them; the window shows them after its next Redraw.
void StatusGump::SetVital(StatusVital vital, int32_t current, int32_t maximum) {
    switch (vital) {
    case StatusVital::Hits:
        info_.hits = current;
        info_.maxHits = maximum;
        break;
    case StatusVital::Mana:
        info_.mana = current;
        info_.maxMana = maximum;
        break;
    case StatusVital::Stamina:
        info_.stamina = current;
        info_.maxStamina = maximum;
        break;
    }
}

// May be called again at any time: a button that still exists is kept, and windows of mobiles
// outside the party get none.
void StatusGump::AddPartyButtons() {
    if (!IsPartyBar()) {
        return;
    }
    static constexpr std::array<int32_t, 2> ButtonY{20, 33};
    static constexpr std::array<int32_t, 2> ButtonArt{2360, 2361};
    for (size_t index = 0; index < 2; ++index) {
        if (partyButtons_[index].Get() != nullptr) {
            continue;
        }
        auto* button =
            new Button(16, ButtonY[index], ButtonType::Push, 0, nullptr, ButtonArt[index], 2362, 1);
        // The index serves as the button's number and reaches OnCommand through the window's
        // buttonValue, so both buttons can share one callback.
        button->SetId(static_cast<int32_t>(index), true);
        button->SetCallback([](Gump* window) { window->OnCommand(window->buttonValue); });
        button->Link(this);
        partyButtons_[index] = Weak<Gump>(button);
    }
}

void StatusGump::DeletePartyButtons() {
    for (Weak<Gump>& button : partyButtons_) {
        if (Gump* existing = button.Get()) {
            existing->Close();
        }
        button.Reset();
    }
}

void StatusGump::MoveToPartySlot() {
    StatusBarSlots::MoveToPartySlot(serial_);
}

// Makes the window act as if it had been pressed at the centre of its bar, so that a following
// drag carries it along under the pointer. The click state is left alone, so this counts as no
// press towards a double click.
void StatusGump::HoldAtBarCentre() {
    held_ = true;
    press_ = {barWidth_ / 2, barHeight_ / 2};
}

void StatusGump::SetStatLocks(const std::array<uint8_t, 3>& locks) {
    for (size_t stat = 0; stat < locks.size(); ++stat) {
        // A state the server should never send is shown as locked rather than read past the arts.
        locks_[stat] = std::min<int32_t>(locks[stat], 2);
        if (Button* button = lockButtons_[stat]) {
            button->SetArtId(LockArts[static_cast<size_t>(locks_[stat])]);
            // The first states to arrive make the buttons visible; the constructor left them
            // hidden.
            button->SetVisible(true);
        }
    }
}

// Steps the lock through 0, 1, 2 and back to 0. The new art shows at once and the server is told
// afterwards, without waiting for an answer.
void StatusGump::CycleLock(int32_t stat) {
    int32_t& state = locks_[static_cast<size_t>(stat)];
    state = (state + 1) % 3;
    if (Button* button = lockButtons_[static_cast<size_t>(stat)]) {
        button->SetArtId(LockArts[static_cast<size_t>(state)]);
    }
    SendStatLock(stat, state);
}

// Repaints the layer pictures from the stored record and the mobile's present state. The four
// flags decide only whether anything is painted: a single one set repaints everything. Hidden
// windows are skipped, so whoever shows one again has to redraw it.
void StatusGump::Redraw(bool name, bool hits, bool mana, bool stamina) {
    // With nothing changed the window already shows what it would draw.
    if (!IsVisible() || !(name || hits || mana || stamina)) {
        return;
    }
    // Null here means the mobile is out of reach; the window then stays open with its last known
    // values, in grey or with an empty bar.
    Mobile* mobile = LiveMobile();
    if (Image16* full = LayerOf(*this, Sheet::Full)) {
        ClearLayer(full);
        Painter painter(full->View());
        DrawGumpArt(painter, Blit_CopyKeyed, FullArt, 0, 0);
    }
    const bool party = IsPartyBar();
    // A party bar's layer holds only its name, drawn below.
    if (Image16* bar = LayerOf(*this, Sheet::Bar); bar != nullptr && !party) {
        ClearLayer(bar);
        Painter painter(bar->View());
        if (isPlayer_) {
            DrawGumpArt(painter, Blit_CopyKeyed,
                        mobile != nullptr && mobile->warMode ? WarBarArt : PlayerBarArt, 0, 0);
        } else if (mobile == nullptr) {
            // A mobile that cannot be found has no notoriety to colour the bar with, so it turns
            // grey.
            SetHueNumber(painter, GreyHue);
            DrawGumpArt(painter, Blit_HueKeyed, OtherBarArt, 0, 0);
        } else {
            const int32_t notoriety = mobile->GetNotoriety();
            const int32_t hue = GetNotorietyHue(mobile);
            // These two notorieties, like a hue of 0, keep the art's own colours.
            if (notoriety == 3 || notoriety == 4 || hue == 0) {
                DrawGumpArt(painter, Blit_CopyKeyed, OtherBarArt, 0, 0);
            } else {
                SetHueNumber(painter, hue);
                DrawGumpArt(painter, Blit_HueKeyed, OtherBarArt, 0, 0);
            }
        }
    }
    ClearLayer(LayerOf(*this, Sheet::Texts));
    // Before the first record arrives there is no name, and the window shows its bare background.
    // While the name is being edited it may be empty too, but the values must still be painted.
    if (info_.name[0] == '\0' && !renaming_) {
        return;
    }
    RedrawBars(mobile);
    if (party) {
        // The spell buttons go away while the party member cannot be found and come back with the
        // first redraw after it is found again.
        if (mobile == nullptr) {
            DeletePartyButtons();
        } else {
            AddPartyButtons();
        }
    }
    // RedrawBars does nothing on the full sheet and RedrawTexts is called for nothing else, so
    // just one of them fills the shared Texts layer.
    if (!IsMinimised()) {
        RedrawTexts();
    }
    RedrawBarName(mobile);
}

// Paints the value bars of the minimised window. Party members and the player get hits, mana and
// stamina, each row 13 pixels below the last; other mobiles get hits alone.
void StatusGump::RedrawBars(Mobile* mobile) {
    Image16* texts = LayerOf(*this, Sheet::Texts);
    if (texts == nullptr || !IsMinimised()) {
        return;
    }
    Painter painter(texts->View());
    const uint8_t flags = mobile != nullptr ? mobile->statusFlags : 0;
    if (IsPartyBar()) {
        if (mobile == nullptr) {
            for (const int32_t y : {20, 33, 46}) {
                // One of one fills the bar completely, so an absent party member shows three full
                // grey bars instead of outdated values.
                DrawBar(painter, y, 1, 1, PartyBarArt, GreyHue, true);
            }
            return;
        }
        DrawBar(painter, 20, info_.hits, info_.maxHits, PartyBarArt, PartyHitsHue(flags), true);
        DrawBar(painter, 33, info_.mana, info_.maxMana, PartyBarArt, SelfHue, true);
        DrawBar(painter, 46, info_.stamina, info_.maxStamina, PartyBarArt, 16, true);
        return;
    }
    if (isPlayer_) {
        DrawBar(painter, 12, info_.hits, info_.maxHits, HitsBarArt(flags), 0, false);
        DrawBar(painter, 25, info_.mana, info_.maxMana, BarArt, 0, false);
        DrawBar(painter, 38, info_.stamina, info_.maxStamina, BarArt, 0, false);
        return;
    }
    if (mobile == nullptr) {
        // An absent mobile outside the party gets the empty bar background and no value, cut to
        // its own width.
        Painter empty = painter;
        empty.SetClip({BarX, 38, BarX + EmptyBarWidth, 38 + BarHeight});
        DrawGumpArt(empty, Blit_CopyKeyed, BarBackgroundArt, BarX, 38);
        return;
    }
    DrawBar(painter, 38, info_.hits, info_.maxHits, HitsBarArt(flags), 0, false);
}

// Writes the figures of the full sheet at fixed places. It draws into a layer that Redraw has just
// emptied; without that, new figures would land on top of the old ones.
void StatusGump::RedrawTexts() {
    Image16* texts = LayerOf(*this, Sheet::Texts);
    if (texts == nullptr) {
        return;
    }
    Painter painter(texts->View());
    const auto number = [](int64_t value) { return std::to_string(value); };
    DrawCentred(painter, 40, 50, 350, StatusRecordName(info_));
    DrawAt(painter, 88, 87, number(info_.strength));
    DrawAt(painter, 88, 115, number(info_.dexterity));
    DrawAt(painter, 88, 143, number(info_.intelligence));
    // A value over its maximum, split by two rules that start at ruleX.
    const auto fraction = [&](int32_t x, int32_t ruleX, int32_t top, int32_t bottom, int32_t width,
                              int64_t current, int64_t maximum) {
        DrawCentred(painter, x, top, width, number(current));
        DrawAt(painter, ruleX, bottom, "____");
        DrawAt(painter, ruleX + 2, bottom, "___");
        DrawCentred(painter, x, bottom, width, number(maximum));
    };
    fraction(148, 145, 70, 83, 30, info_.hits, info_.maxHits);
    fraction(148, 145, 98, 111, 30, info_.stamina, info_.maxStamina);
    fraction(148, 145, 126, 139, 30, info_.mana, info_.maxMana);
    DrawAt(painter, 220, 87, number(info_.versionTwoValue));
    // Read as a signed 16-bit number, so that 65535 shows as -1. The resistances below are
    // converted in the same way.
    DrawAt(painter, 220, 115, number(static_cast<int16_t>(info_.versionFourValues[4])));
    // The weight limit is three and a half times the strength plus 40. Multiplying before dividing
    // keeps the half until the end: strength 75 gives 525 / 2 = 262, plus 40 is 302.
    const int64_t maxWeight = static_cast<int64_t>(info_.strength) * 7 / 2 + 40;
    fraction(217, 215, 126, 139, 34, info_.afterGold[0], maxWeight);
    DrawAt(painter, 280, 87, number(info_.versionFourValues[5]) + "-" + number(info_.versionFourValues[6]));
    DrawAt(painter, 280, 115, number(info_.gold));
    DrawAt(painter, 285, 143, number(info_.versionThreeBytes[0]) + "/" + number(info_.versionThreeBytes[1]));
    const std::array<int16_t, 5> resistances{
        static_cast<int16_t>(info_.afterGold[1]), static_cast<int16_t>(info_.versionFourValues[0]),
        static_cast<int16_t>(info_.versionFourValues[1]), static_cast<int16_t>(info_.versionFourValues[2]),
        static_cast<int16_t>(info_.versionFourValues[3])};
    static constexpr std::array<int32_t, 5> ResistanceY{84, 101, 116, 129, 143};
    for (size_t index = 0; index < resistances.size(); ++index) {
        // Negative numbers start 7 pixels further left to make room for the minus sign.
        DrawAt(painter, resistances[index] < 0 ? 348 : 355, ResistanceY[index], number(resistances[index]));
    }
}

// Writes the name onto the Bar layer. The player's own bar outside a party carries no name, and
// during renaming the name is left out because the entry shows it.
void StatusGump::RedrawBarName(Mobile* mobile) {
    Image16* bar = LayerOf(*this, Sheet::Bar);
    if (bar == nullptr || renaming_) {
        return;
    }
    Painter painter(bar->View());
    int32_t baseline = 0;
    if (IsPartyBar()) {
        // A party bar has no background art: its layer is emptied and holds the name alone. On the
        // full sheet it stays empty.
        ClearLayer(bar);
        if (!IsMinimised()) {
            return;
        }
        // The sample has a tall letter and one that reaches below the line, and its baseline gives
        // the height at which the name is placed.
        AsciiFont::MeasureText(NameFont, "Aq", nullptr, nullptr, &baseline);
        if (mobile == nullptr) {
            AsciiFont::DrawText(painter, 16, baseline + 4, TextFont, GreyHue,
                                StatusRecordName(info_).c_str());
        } else if (isPlayer_) {
            AsciiFont::DrawText(painter, 16, baseline + 4, NameFont, SelfHue, "[* SELF *]");
        } else {
            AsciiFont::DrawText(painter, 16, baseline + 4, NameFont, GetNotorietyHue(mobile),
                                StatusRecordName(info_).c_str());
        }
        return;
    }
    if (isPlayer_) {
        return;
    }
    AsciiFont::MeasureText(TextFont, "Aq", nullptr, nullptr, &baseline);
    // This is drawn over the bar art that Redraw has just painted afresh, so the previous name is
    // already gone.
    AsciiFont::DrawText(painter, 16, baseline + 14, TextFont, GreyHue, StatusRecordName(info_).c_str());
}

// Copies the finished pictures to the screen and computes no values, so a change in the record
// stays unseen until Redraw has run.
void StatusGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Rect screen = ScreenRect();
    const int32_t width = ShownWidth(), height = ShownHeight();
    for (const Sheet layer : {IsMinimised() ? Sheet::Bar : Sheet::Full, Sheet::Texts}) {
        if (const Image16* picture = LayerOf(*this, layer)) {
            // The copy is cut to the shown size, so a bar shows just the top left part of the
            // Texts picture it shares with the full sheet.
            painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, width, height}), screen.left,
                               screen.top);
        }
    }
    const int32_t state = IsMinimised() ? 1 : 0;
    // Children are drawn from last to first, which leaves the first one on top. A button appears
    // only in the state it belongs to, 0 for the sheet and 1 for the bar; other children, such as
    // a name entry, appear on the bar alone.
    for (Gump* child = LastChild(); child != nullptr; child = child->PreviousSibling()) {
        const Button* button = gump_cast<Button>(child);
        if (button != nullptr ? button->MinimisedStateValue() == state : state == 1) {
            child->Draw(painter);
        }
    }
}

// Takes a point within the window. Normally the transparent pixels of the background, stored as 0,
// let the pointer through.
bool StatusGump::HitTest(int32_t x, int32_t y) const {
    if (!IsVisible() || x < 0 || y < 0 || x >= ShownWidth() || y >= ShownHeight()) {
        return false;
    }
    // A party bar's layer holds little more than its name, so pixels would make it nearly
    // impossible to grab; its whole rectangle counts. The same goes for a window whose mobile is
    // gone.
    if (mobile_.Get() == nullptr || IsPartyBar()) {
        return true;
    }
    const Image16* picture = LayerOf(*this, IsMinimised() ? Sheet::Bar : Sheet::Full);
    return picture != nullptr && picture->PixelAt(x, y) != 0;
}

// Finds the tooltip number for a point on the full sheet, or 0 between the fields. Edges belong to
// no field, as the comparisons are strict.
int32_t StatusGump::TooltipAt(int32_t x, int32_t y) {
    static constexpr std::array<int32_t, 5> Columns{55, 122, 186, 257, 331};
    static constexpr std::array<int32_t, 4> Rows{68, 96, 124, 152};
    for (size_t column = 0; column + 1 < Columns.size(); ++column) {
        for (size_t row = 0; row + 1 < Rows.size(); ++row) {
            if (x > Columns[column] && x < Columns[column + 1] && y > Rows[row] && y < Rows[row + 1]) {
                // Numbers run down each column of three before going to the next. The point
                // 130,100 is in column 1 and row 1, which gives 1061146 + 3 + 1 = 1061150.
                return 1061146 + static_cast<int32_t>(column * 3 + row);
            }
        }
    }
    if (x > 331 && x < 383) {
        static constexpr std::array<int32_t, 6> Bands{68, 90, 105, 119, 133, 152};
        for (size_t band = 0; band + 1 < Bands.size(); ++band) {
            if (y > Bands[band] && y < Bands[band + 1]) {
                // The last column has five narrower bands, numbered on from the twelve fields
                // before it. At 340,110 the band is 2, which gives 1061160.
                return 1061158 + static_cast<int32_t>(band);
            }
        }
    }
    return 0;
}

WideString StatusGump::GetTooltipText(int32_t x, int32_t y) {
    // The point arrives in screen coordinates and is converted in place, because the fields are
    // measured from the window's corner.
    ScreenToLocal(x, y);
    int32_t id = IsMinimised() ? 0 : TooltipAt(x, y);
    if (id == 0) {
        // On a bar, or between the fields of the sheet, the window's own tooltip is used if it has
        // one.
        id = TooltipId();
        if (id == NoTooltipId || id == -1) {
            return {};
        }
    }
    return GetGumpArtTooltip(id);
}

// Starts a press that may become a drag, a click or half of a double click. If the game is waiting
// for a target, the window's mobile is given as the answer, after a question where one is needed,
// and the press then goes on as usual.
void StatusGump::OnLButtonDown(int32_t x, int32_t y) {
    held_ = true;
    press_ = {x, y};
    if (ThePlayerSession().TargetingActive) {
        if (Mobile* mobile = LiveMobile(); mobile != nullptr && TargetNeedsCriminalQuestion(*mobile)) {
            AskBeforeTargeting(*mobile);
        } else if (mobile != nullptr) {
            SendTargetReplyForObject(mobile);
        }
    }
    for (StatusGump* member : Members()) {
        member->BringToFront(false);
    }
    // This window is raised after its group, so the one pressed ends up on top.
    BringToFront(false);
    // State 1 means one press so far and 2 a second press in time. OnIdle puts the state back to 0
    // when the double-click time runs out, so no time needs checking here.
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        pressTime_ = CurrentTick();
    }
    SetMouseCapture(this);
}

// Moves the window so that the pressed point stays under the pointer. A grouped window takes its
// group along and does not dock again; a single bar looks for another bar to dock to.
void StatusGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!held_) {
        return;
    }
    if (clickState_ != 0 &&
        (std::abs(x - press_.x) > DragThreshold || std::abs(y - press_.y) > DragThreshold)) {
        // A move beyond the threshold turns the press into a drag, and the release will then not
        // count as a click. The window itself follows from the first pixel on.
        moved_ = true;
    }
    const int32_t oldX = Left(), oldY = Top();
    MoveBy(x - press_.x, y - press_.y, true);
    if (GroupHead() != nullptr) {
        for (StatusGump* member : Members()) {
            if (member != this) {
                // The others move by the distance this window really covered, not by the
                // pointer's, so the group keeps its shape even where the move came out shorter.
                member->MoveBy(Left() - oldX, Top() - oldY, false);
            }
        }
        return;
    }
    if (!IsMinimised()) {
        return;
    }
    // The search starts afresh with each movement, so a bar pulled away again loses its candidate.
    // The frontmost overlapping bar with a free side is taken.
    candidate_.Reset();
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        auto* other = gump_cast<StatusGump>(gump);
        if (other == nullptr || other == this || other->IsClosed() || !other->IsVisible() ||
            !other->IsMinimised()) {
            continue;
        }
        const uint8_t direction = SnapDirection(*other);
        if (direction == 0) {
            continue;
        }
        candidate_ = Weak<Gump>(other);
        snapDirection_ = direction;
        const int32_t snapX = direction == RightOf  ? other->Left() + other->ShownWidth()
                              : direction == LeftOf ? other->Left() - ShownWidth()
                                                    : other->Left();
        const int32_t snapY = direction == Below ? other->Top() + other->ShownHeight()
                              : direction == Above
                                  ? other->Top() - ShownHeight()
                                  : (direction == RightOf || direction == LeftOf ? other->Top() : Top());
        // The bar jumps into place during the drag as a preview, and Join links it on release.
        // With the candidate at 200,100 and 100 wide, docking to the right puts it at 300,100. The
        // next movement first brings it back under the pointer and then tests again.
        MoveTo(snapX, snapY, false);
        return;
    }
}

void StatusGump::OnIdle() {
    if (clickState_ == 1 &&
        ElapsedTicks(CurrentTick(), pressTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        // The time for a second press has passed. If the button is still down, the press counts as
        // a drag from now on, so that a long hold never ends as a click.
        clickState_ = 0;
        if (held_) {
            moved_ = true;
        }
    }
}

void StatusGump::OnLButtonUp(int32_t, int32_t) {
    if (platform::TheDisplay().IsKeyDown(platform::vk::Menu)) {
        // Releasing with the Alt key down takes the window out of its group. This comes before
        // docking, as Join expects a window without a group.
        Ungroup();
    }
    if (auto* candidate = gump_cast<StatusGump>(candidate_.Get())) {
        Join(*candidate, snapDirection_);
    }
    candidate_.Reset();
    ReleaseMouseCapture(this);
    held_ = false;
    // After a drag the click state is dropped too, so a drag followed by a quick press does not
    // make a double click.
    if (moved_) {
        moved_ = false;
        clickState_ = 0;
        return;
    }
    if (clickState_ == 2) {
        clickState_ = 0;
        DoubleClick();
    }
}

// On the full sheet it merely leaves the group. The player's bar opens into the full sheet, and
// the bar of another mobile acts like a double click on that mobile in the world.
void StatusGump::DoubleClick() {
    if (!IsMinimised()) {
        Ungroup();
        return;
    }
    if (isPlayer_) {
        // Groups are made of bars, so the window has to leave before it grows into the sheet.
        // Redraw comes after Restore in order to paint the figures and not the bars.
        Ungroup();
        ClearLayer(LayerOf(*this, Sheet::Texts));
        Restore();
        Redraw(true, true, true, true);
        return;
    }
    if (Mobile* mobile = LiveMobile(); mobile != nullptr && TheGameAreaGump() != nullptr) {
        DoubleClickObject(mobile);
    }
}

void StatusGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    // A right click closes the whole group. The members are listed beforehand, since each one that
    // closes changes the chain.
    for (StatusGump* member : Members()) {
        member->Close();
    }
}

void StatusGump::OnMouseHover(int32_t, int32_t) {
    SetCursorKind(ThePlayerSession().TargetingActive ? TargetCursorKind : 0);
    PlayerMobile* player = ThePlayer();
    Mobile* mobile = LiveMobile();
    // Hovering repeats, so nothing is done when the mobile is highlighted already; otherwise it
    // would be drawn anew each time.
    if (player == nullptr || mobile == nullptr || player->highlightSerial == serial_) {
        return;
    }
    player->highlightSerial = serial_;
    player->highlightWindow = Weak<Gump>(this);
    CallHook(&ObjectViewRequests::invalidateWorldObject, mobile);
}

// A party spell cast from the bar answers its target cursor with the bar's mobile. This runs in the
// per-frame step rather than in drawing, so that redraws never send anything.
void StatusGump::Animate() {
    if (!IsVisible() || pendingPartySpell_ == 0 || !ThePlayerSession().TargetingActive) {
        return;
    }
    // Cleared before answering, so one cast answers one target cursor. If the mobile cannot be
    // found, the cursor is answered with no object, so the spell is not left waiting.
    pendingPartySpell_ = 0;
    if (Mobile* mobile = LiveMobile()) {
        SendTargetReplyForObject(mobile);
        CallHook(&ApplicationRequests::endTargeting);
    } else {
        SendTargetReplyForNoObject();
    }
}

// Casts the spell of a party button, 29 for button 0 and 11 for button 1, and notes that the
// coming target cursor is to be answered with this bar's mobile. Animate gives that answer once
// targeting begins.
void StatusGump::OnCommand(int32_t id) {
    // Any new command drops an answer still owed to an earlier cast.
    pendingPartySpell_ = 0;
    if (!IsPartyBar() || partyButtons_[0].Get() == nullptr || partyButtons_[1].Get() == nullptr) {
        return;
    }
    if (id == 0 || id == 1) {
        CastSpell(id == 0 ? FirstPartySpell : SecondPartySpell, nullptr, 0);
        pendingPartySpell_ = 1;
    }
}

// The services the packet handlers ask of the status windows.

bool HasStatusWindow(const DynamicObject* mobile) {
    return mobile != nullptr && FindStatusGumpBySerial(mobile->Serial()) != nullptr;
}

void RedrawStatusWindows(const DynamicObject* mobile, bool name, bool hits, bool mana, bool stamina) {
    if (mobile == nullptr) {
        return;
    }
    for (StatusGump* window : StatusWindowsOf(mobile->Serial(), nullptr)) {
        window->Redraw(name, hits, mana, stamina);
    }
}

void ShowStatusRecord(const DynamicObject* mobile, const StatusRecord& record, bool renamable) {
    if (mobile == nullptr) {
        return;
    }
    // The entry takes the new name before the window empties its own, and the redraw must not bring
    // the name back.
    for (StatusGump* window : StatusWindowsOf(mobile->Serial(), nullptr)) {
        // The record is stored in each window, so several windows of one mobile stay alike.
        window->SetInfo(record);
        if (renamable) {
            window->BeginNameEdit();
        }
        window->Redraw(true, true, true, true);
    }
}

// Stores the value without showing it; RedrawStatusWindows makes it visible, so several changes
// can share one redraw.
void SetStatusWindowsVital(const DynamicObject* mobile, StatusVital vital, int32_t current, int32_t maximum) {
    if (mobile == nullptr) {
        return;
    }
    for (StatusGump* window : StatusWindowsOf(mobile->Serial(), nullptr)) {
        window->SetVital(vital, current, maximum);
    }
}

// The party roster must already contain the mobile when this is called, because the buttons and
// the party look both depend on it.
void TurnStatusWindowIntoPartyBar(const DynamicObject* mobile) {
    if (mobile == nullptr) {
        return;
    }
    for (StatusGump* window : StatusWindowsOf(mobile->Serial(), nullptr)) {
        window->MoveToPartySlot();
        window->AddPartyButtons();
        window->ClampToScreen();
        window->Redraw(true, true, true, true);
    }
}

void DeleteStatusWindowOf(uint32_t serial) {
    for (StatusGump* window : StatusWindowsOf(serial, nullptr)) {
        // The last of these windows to close also tells the server and frees the slot, through
        // OnClosing.
        window->Close();
    }
}

void SetStatusStatLocks(const Mobile* mobile, const std::array<uint8_t, 3>& locks) {
    if (mobile == nullptr) {
        return;
    }
    for (StatusGump* window : StatusWindowsOf(mobile->Serial(), nullptr)) {
        window->SetStatLocks(locks);
    }
}

// Puts a mobile's status window under the pointer as if already being dragged, using an open one
// if there is one. The mobile must not be null. A new window for the player starts as the full
// sheet, for others as a bar.
void PullStatusBarOff(DynamicObject* mobile) {
    Gump* window = FindGumpForObject(mobile, false, false, GumpList().front, true);
    if (window == nullptr) {
        window = new StatusGump(mobile, !mobile->IsPlayer());
        window->Link(nullptr);
    }
    auto* status = gump_cast<StatusGump>(window);
    if (status == nullptr) {
        return;
    }
    status->MoveToPartySlot();
    status->SetVisible(true);
    status->ClampToScreen();
    status->HoldAtBarCentre();
    // With the capture set, further mouse movement goes to this window and the drag continues
    // without a new press.
    SetMouseCapture(status);
    // The window may still be empty or outdated; the answer to this request fills it.
    SendStatusRequest(mobile->Serial());
}
