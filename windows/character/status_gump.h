#pragma once

#include "core/live_objects.h"
#include "gfx/geometry.h"
#include "ui/gump.h"
#include "windows/desktop/play_windows.h"
#include "world/play_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Button;
class DynamicObject;
class Mobile;
class WorldObject;

// The serials that own a health bar: ten party slots, then ten for other mobiles; 0 is free.
namespace StatusBarSlots {
inline constexpr int32_t PartySlots = 10;
inline constexpr int32_t Count = 20;
std::array<uint32_t, Count>& Table();
void Clear();
// The slot a new window of the serial takes, or -1 for none. A full table of other mobiles gives up
// its first slot: that mobile's windows close and the player is told.
int32_t Assign(uint32_t serial, bool partyMember, bool isPlayer);
// A party member held in a non-party slot moves to the first free party slot.
bool MoveToPartySlot(uint32_t serial);
void Free(uint32_t serial);
} // namespace StatusBarSlots

// The status window of a mobile: the player's full window, or the small health bar any mobile can
// have. The mobile is kept by handle and by serial, so the window outlives the mobile leaving range
// and finds it again by serial.
class StatusGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::StatusGump;
    static constexpr int32_t BarWidth = 109;

    StatusGump(WorldObject* mobile, bool startAsBar);
    ~StatusGump() override;

    uint32_t Serial() const { return serial_; }
    // The mobile when it is in range; a missing one is looked up again by serial.
    Mobile* LiveMobile();
    const StatusRecord& Info() const { return info_; }
    void SetInfo(const StatusRecord& info) { info_ = info; }
    void SetVital(StatusVital vital, int32_t current, int32_t maximum);
    int32_t LockState(int32_t stat) const { return locks_[static_cast<size_t>(stat)]; }
    bool IsPartyBar() const;

    // The four bar parts keep a party bar on screen when it moves.
    bool HasBarParts() const;
    Point BarPartPosition(int part) const;
    void Redraw(bool name, bool hits, bool mana, bool stamina);
    void MoveToPartySlot();
    // Held by the pointer at the centre of its bar form, so that it follows the pointer until release.
    void HoldAtBarCentre();
    void SetStatLocks(const std::array<uint8_t, 3>& locks);
    void AddPartyButtons();
    // The server lets the player name this mobile: an entry over the bar's name takes the new one.
    // Only the first call of a window makes the entry.
    void BeginNameEdit();
    bool IsRenaming() const { return renaming_; }

    // Bar groups: neighbours on four sides, and a chain of members from the head, which keeps the
    // group's leftmost, rightmost, topmost and bottommost member.
    enum Snap : uint8_t { RightOf = 1, LeftOf = 2, Below = 4, Above = 8 };
    // The side of the candidate this window would snap to, or 0.
    uint8_t SnapDirection(const StatusGump& candidate) const;
    void Join(StatusGump& candidate, uint8_t direction);
    void Ungroup();
    StatusGump* GroupHead() const;
    StatusGump* Neighbour(uint8_t side) const;
    // The members from the head, or the window alone.
    std::vector<StatusGump*> Members();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void Animate() override;
    void OnCommand(int32_t id) override;
    void OnEnter() override;
    WideString GetTooltipText(int32_t x, int32_t y) override;

    // The localised string of a point of the full window (window coordinates), or 0 for none.
    static int32_t TooltipAt(int32_t x, int32_t y);
    // The drawn width of a bar: the whole bar when current exceeds maximum or maximum is 0.
    static int32_t FilledWidth(int32_t width, int32_t current, int32_t maximum);

  protected:
    void OnClosing() override;

  private:
    void RedrawBars(Mobile* mobile);
    void RedrawTexts();
    void RedrawBarName(Mobile* mobile);
    void CycleLock(int32_t stat);
    void DoubleClick();
    void DeletePartyButtons();

    Weak<Mobile> mobile_;
    uint32_t serial_ = 0;
    bool isPlayer_ = false;
    StatusRecord info_;
    std::array<int32_t, 3> locks_{};
    std::array<Button*, 3> lockButtons_{};
    Weak<Gump> partyButtons_[2];
    uint8_t pendingPartySpell_ = 0;
    bool held_ = false;
    bool moved_ = false;
    int32_t clickState_ = 0;
    uint32_t pressTime_ = 0;
    Point press_{};
    bool slotReleased_ = false;
    int32_t barWidth_ = 0;
    int32_t barHeight_ = 0;
    bool renaming_ = false;
    Weak<Gump> nameEntry_;
    Weak<Gump> head_, next_, candidate_;
    Weak<Gump> left_, right_, above_, below_;
    Weak<Gump> leftmost_, rightmost_, topmost_, bottommost_;
    uint8_t snapDirection_ = 0;

    Weak<Gump>& SideLink(uint8_t side);
    void UpdateExtremes(StatusGump& member);
    void RecomputeExtremes();
    void ClearGroupLinks();
};

// The name field may arrive without its terminator; it never reads past its 30 bytes.
std::string StatusRecordName(const StatusRecord& info);
// The first top-level status window of the serial, or null.
StatusGump* FindStatusGumpBySerial(uint32_t serial);
// The mobile's status bar (a new one when it has none) comes off under the pointer, moved to a party
// slot when it is a member's, and the server is asked for the mobile's status.
void PullStatusBarOff(DynamicObject* mobile);
