/*
 * Manages a mobile from its entry into the world list to its teardown, and holds its notoriety,
 * actions and range position. The constructor links and counts the mobile; the destructor undoes
 * that after letting go of windows, trade, mark and worn items. Drawing is left to the view
 * through hooks: a change here asks for a redraw or a place in the animation list.
 * PlayDeathAnimation feeds PlayAnimation, which fills the actionState that GetActionFrame and
 * ChooseMovementAction read.
 */
#include "world/mobile.h"

#include "core/call_hook.h"
#include "core/little_endian.h"
#include "core/ticks.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/anim_info.h"
#include "resources/art_entries.h"
#include "resources/figurines.h"
#include "resources/mob_types.h"
#include "world/death_records.h"
#include "world/game_window_requests.h"
#include "world/mobile_marks.h"
#include "world/object_gone.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <array>

namespace {

constexpr uint8_t EffectRecordAnimation = 7;

void CancelSecureTrade(Gump* tradeWindow) {
    // The container serial is asked for first, while the window still exists; the last call
    // destroys it.
    PacketWriter packet(32);
    BuildTradeActionPacket(packet, 1, CallHook(&GameWindowRequests::tradeWindowContainerSerial, tradeWindow),
                           0);
    SendPacket(packet);
    CallHook(&GameWindowRequests::destroyGump, tradeWindow);
}

} // namespace

Mobile::Mobile(uint32_t serial, uint16_t body, int8_t increment) : Container(serial, body, increment, true) {
    WorldModel& model = TheWorldModel();
    model.mobiles.PushFront(*this);
    ++model.mobileCount;
    lastUpdateTick = CurrentTick();
}

Mobile::~Mobile() {
    ResolveDeathRecord(0, Serial(), true);
    if (inCell) {
        RemoveFromGrid();
    }
    if (animationListPlace != -1) {
        CallHook(&ObjectViewRequests::removeFromAnimationList, this, false);
    }
    // The windows are moved into a local vector, so the loop does not walk a member that closing a
    // window might change.
    std::vector<Weak<Gump>> windows = std::move(attachedWindows);
    for (const Weak<Gump>& window : windows) {
        CallHook(&GameWindowRequests::destroyGump, window.Get());
    }
    MobileGoing().Emit(this);
    if (Gump* trade = tradeWindow.Get()) {
        CancelSecureTrade(trade);
    }
    // The mark entry holds a plain pointer to this mobile and would dangle if it stayed in the
    // list.
    DropMobileMark(this);
    if (PlayerMobile* player = ThePlayer();
        player != nullptr && player != this && player->following && player->followedSerial == Serial()) {
        player->following = false;
    }
    if (!detached) {
        RemoveFromWorld();
    }
    // Each slot is emptied and the item's owner reset before the release, so nothing reached from
    // the release finds the item still worn here.
    for (DynamicObject*& worn : layers) {
        if (DynamicObject* item = worn) {
            worn = nullptr;
            item->owner.Reset();
            item->Release();
        }
    }
    armed = mounted = false;
    MobileList::Unlink(*this);
    ObjectGone().Emit(this);
    --TheWorldModel().mobileCount;
}

const RleImage* Mobile::GetArt() const {
    const int32_t figurine = BodyToFigurineGraphic(Body());
    return figurine != 0 ? GetArtEntry(figurine + 0x4000) : nullptr;
}

// While steps are queued, an unowned mobile's range is measured from the last of them, where the
// walk will end. The index is capped: a stepCount of 6 reads steps[3].
void Mobile::GetRangePosition(int32_t& atX, int32_t& atY) const {
    if (stepCount > 0 && Owner() == nullptr) {
        const StepRecord& last = steps[static_cast<size_t>(std::min<int32_t>(stepCount, MaxSteps) - 1)];
        atX = last.x;
        atY = last.y;
        return;
    }
    DynamicObject::GetRangePosition(atX, atY);
}

void Mobile::AttachWindow(Weak<Gump> window) {
    attachedWindows.push_back(window);
}

void Mobile::ComputeAnimatedBounds() {
    CallHook(&ObjectViewRequests::computeAnimatedBounds, this);
}

bool Mobile::HitTest(int32_t screenX, int32_t screenY) const {
    return CallHook(&ObjectViewRequests::hitTest, this, screenX, screenY);
}

bool Mobile::GetMountIconRect(Rect& rect) const {
    return CallHook(&ObjectViewRequests::mountIconRect, this, rect);
}

int32_t Mobile::GetActionFrame() const {
    return actionState.running ? actionState.frame : -1;
}

bool Mobile::IsGhost() const {
    return Body() == 402 || Body() == 403 || dead;
}

// Reading has a side effect: 105 clears the wording flag and reads as 5. A stored -3 reads as 97,
// through (-3 + 100) % 100.
int32_t Mobile::ReadNotoriety() {
    if (notoriety >= 100) {
        TheWorldModel().notorietyWordingFlag = false;
    }
    // Values from the server may be negative; the remainder is kept non-negative.
    return ((notoriety % 100) + 100) % 100;
}

int32_t Mobile::GetNotoriety() {
    return ReadNotoriety();
}

bool Mobile::HasNotorietyOtherThan1() {
    return ReadNotoriety() != 1;
}

bool Mobile::HasNotorietyOutside4To6() {
    const int32_t value = ReadNotoriety();
    return value < 4 || value > 6;
}

void Mobile::SetNotoriety(int32_t value) {
    // The raw value is stored, so ReadNotoriety can still see a 100 or more. For the player, every
    // mobile in the list is redrawn as well.
    notoriety = value;
    CallHook(&ObjectViewRequests::invalidateWorldObject, this);
    if (IsPlayer()) {
        for (Mobile& other : TheWorldModel().mobiles) {
            CallHook(&ObjectViewRequests::invalidateWorldObject, &other);
        }
    }
}

void Mobile::SetStatusFlag(bool isDead) {
    dead = isDead;
    CallHook(&ObjectViewRequests::invalidateWorldObject, this);
}

void Mobile::PlayDeathAnimation(uint32_t corpseSerial, bool forward) {
    // The bit is set before the serial is used below, so the death record and any effect record
    // carry the changed one: 0x1234 becomes 0x80001234. The destructor passes that same serial to
    // ResolveDeathRecord.
    SetSerial(Serial() | DyingSerialBit);
    if (corpseSerial != 0) {
        AddDeathRecord(corpseSerial, Serial(), direction, forward ? 1 : 0);
    }
    int32_t action = forward ? 21 : 22;
    int32_t frames = 5;
    switch (MobTypes::GetType(Body())) {
    case MobType::Monster:
        action = forward ? 2 : 3;
        break;
    case MobType::SeaMonster:
        action = 8;
        frames = 15;
        break;
    case MobType::Animal:
        action = forward ? 8 : 12;
        break;
    default:
        break;
    }
    PlayAnimation(action, frames, 0, 1, false, false);
    dying = true;
}

void Mobile::PlayAnimation(int32_t action, int32_t frameCount, int32_t delay, int32_t repeatCount,
                           bool backward, bool repeat) {
    // With an effect sequence open the action is only recorded, and actionState stays as it was.
    // The 4-byte serial and six 16-bit values fill the 16 bytes exactly.
    if (CallHook(&WorldViewRequests::isEffectSequenceOpen)) {
        std::array<uint8_t, 16> record{};
        WriteU32Le(record.data(), Serial());
        const std::array<int32_t, 6> values{action,      frameCount,       delay,
                                            repeatCount, backward ? 1 : 0, repeat ? 1 : 0};
        for (size_t i = 0; i < values.size(); ++i) {
            WriteU16Le(record.data() + 4 + 2 * i, static_cast<uint16_t>(values[i]));
        }
        CallHook(&WorldViewRequests::appendToEffectSequence, EffectRecordAnimation, record);
        return;
    }
    MobileAction& state = actionState;
    state.startTick = CurrentTick();
    const bool wasInCell = inCell;
    if (wasInCell) {
        RemoveFromGrid();
    }
    state.action = action;
    state.running = true;
    // A backward action starts at its last frame: 5 frames and 3 repeats give frame 4 and
    // repeatsLeft 2. ChooseMovementAction adds repeatsLeft to the action, so action 8 first shows
    // as 10.
    state.frame = backward ? frameCount - 1 : 0;
    state.repeatsLeft = backward ? repeatCount - 1 : 0;
    state.backward = backward;
    state.repeatCount = repeatCount;
    state.repeat = repeat;
    state.frameDelay = delay;
    state.frameCount = frameCount;
    state.delayCounter = 0;
    CallHook(&ObjectViewRequests::addToAnimationList, this);
    // A mobile that was not placed is not put into the grid by its action.
    if (wasInCell) {
        AddToGrid();
    }
}

void Mobile::ClearAnimation() {
    if (actionState.running) {
        actionState.running = false;
        CallHook(&ObjectViewRequests::removeFromAnimationList, this, false);
    }
}

int32_t Mobile::GetStepFrames() const {
    int32_t body = Body();
    if (body >= 1000) {
        body = 50;
    }
    // The body indexes the table directly, after 1000 and above were replaced by 50. A fall of
    // height 25 adds 2 * (25 / 11) = 4 frames to the first value.
    const AnimInfoPair frames = AnimInfo()[static_cast<size_t>(body)];
    if (falling) {
        return frames.first + 2 * (fallHeight / 11);
    }
    return running ? frames.second : frames.first;
}

bool Mobile::HoldsLightInHand() const {
    const DynamicObject* held = layers[Layer::OneHanded];
    return held != nullptr && held->IsLightGiving();
}
