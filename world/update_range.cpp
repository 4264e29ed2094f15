/*
 * Negotiates the update range with the server and keeps the out-of-range colouring in step with
 * it. A wanted range, from a user command or from the view's width, is clamped, stored as pending
 * and sent when the session, the unanswered request and the spacing allow. The player's own range
 * changes only when the server's answer reaches HandleUpdateRange, which also trims objects and
 * repaints. The state lives in the world model, and UpdateAutoUpdateRange has to be called
 * repeatedly, as it retries requests that were held back.
 */
#include "world/update_range.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "display/system_lines.h"
#include "display/view_geometry.h"
#include "net/account_session.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "world/game_session.h"
#include "world/object_updates.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/terrain_services.h"
#include "world/world_model.h"
#include "world/world_update_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// The single-precision value nearest 1/44, which lies slightly above it: a width of 440 pixels asks
// for 14 cells, not 13.
constexpr float PixelsToCells = 0.022727273f;
constexpr int MessageHue = 0;
constexpr int MessageFont = 3;

UpdateRangeState& State() {
    return TheWorldModel().updateRange;
}

int32_t Clamped(int32_t range) {
    return std::clamp(range, UpdateRangeState::Smallest, UpdateRangeState::Largest);
}

// The range every change is compared with.
int32_t CurrentRange() {
    const UpdateRangeState& state = State();
    // An unsent range counts before the player's, so a new wish is compared with the latest one
    // and can still replace or cancel it.
    if (state.PendingUpdateRange) {
        return state.PendingUpdateRangeValue;
    }
    if (const PlayerMobile* player = ThePlayer()) {
        return player->GetUpdateRange();
    }
    return state.DesiredUpdateRange;
}

void Request(int32_t wanted) {
    // Wishes beyond the limits end at the nearest one: 25 becomes 18 and 2 becomes 5.
    const int32_t range = Clamped(wanted);
    if (range == CurrentRange()) {
        return;
    }
    UpdateRangeState& state = State();
    // The pending range must be stored before the send, which reads it from the state. If the send
    // is held back, it stays there for a later try.
    state.PendingUpdateRange = true;
    state.PendingUpdateRangeValue = range;
    state.DesiredUpdateRange = range;
    SendUpdateRangeRequest();
}

void RequestByUser(int32_t wanted) {
    Request(wanted);
    // Cleared even when Request found nothing to change, otherwise the next automatic update would
    // override the user's choice.
    State().AutoUpdateRange = false;
}

// The option is the colouring's one store, so that the options window, the macros and a preferences
// file all see and change the same value; the world repaints as it follows the option.
void SetColouring(bool on) {
    SetOption(TheOptionValues().colorOutOfRange, on);
}

} // namespace

void ResetUpdateRange() {
    // Back to the defaults: wanted range 18, automatic range on, nothing pending or unanswered,
    // and the next colouring refresh forced.
    State() = {};
    if (PlayerMobile* player = ThePlayer()) {
        player->ResetUpdateRange();
    }
}

void SendUpdateRangeRequest() {
    UpdateRangeState& state = State();
    if (!TheGameSession().Active() || !state.PendingUpdateRange) {
        return;
    }
    // Only a repeat of the same range waits for the answer. With 10 unanswered, another 10 is held
    // back, but 12 may go out once the spacing has passed.
    if (state.LastRequestedUpdateRange != -1 &&
        state.LastRequestedUpdateRange == state.PendingUpdateRangeValue) {
        return;
    }
    const uint32_t now = CurrentTick();
    // The comparison includes the limit: after exactly 750 the request still waits, after 751 it
    // goes.
    if (ElapsedTicks(now, state.LastUpdateRangeRequestTime) <= UpdateRangeState::RequestSpacing) {
        return;
    }
    state.LastRequestedUpdateRange = state.PendingUpdateRangeValue;
    PacketWriter packet(2);
    BuildUpdateRangePacket(packet, static_cast<uint8_t>(state.PendingUpdateRangeValue));
    SendPacket(packet);
    state.LastUpdateRangeRequestTime = now;
    // Cleared only once the packet was handed over; the early returns above leave the request
    // pending.
    state.PendingUpdateRange = false;
}

void HandleUpdateRange(int32_t range, bool keepDesired) {
    if (PlayerMobile* player = ThePlayer()) {
        // Read before SetUpdateRange overwrites it, as both the trimming test and the repaint need
        // the old range.
        const int32_t old = player->GetUpdateRange();
        // The answer ends the wait, so the same range may be requested again.
        State().LastRequestedUpdateRange = -1;
        player->SetUpdateRange(static_cast<uint8_t>(range));
        // Only a smaller range can leave known objects outside it.
        if (range < old) {
            TrimObjectsToUpdateRange();
        }
        if (IsColorOutOfRange()) {
            const TerrainPosition& centre = TerrainCentre();
            // The centre is the same on both sides, so only objects between the old and the new
            // range change colour.
            CallHook(&ObjectViewRequests::invalidateObjectsOnRangeChange, centre.x, centre.y, old, centre.x,
                     centre.y, range, false);
        }
    }
    if (!keepDesired) {
        State().DesiredUpdateRange = range;
    }
}

void SetUpdateRange(int range) {
    RequestByUser(range);
}

void AdjustUpdateRange(int change) {
    // Counts from the wanted range, not the one in force, so quick steps add up before the server
    // answers: from 12, two steps of -1 ask for 11 and then 10.
    RequestByUser(State().DesiredUpdateRange + change);
}

void IncreaseUpdateRange() {
    RequestByUser(State().DesiredUpdateRange + 1);
}

void DecreaseUpdateRange() {
    RequestByUser(State().DesiredUpdateRange - 1);
}

void MaximizeUpdateRange() {
    RequestByUser(UpdateRangeState::Largest);
}

void MinimizeUpdateRange() {
    RequestByUser(UpdateRangeState::Smallest);
}

int32_t AutoUpdateRangeFor(int32_t viewWidth) {
    // The result is not limited here. A width of 800 gives 18.18 + 3, rounded up to 22, which
    // Request then clamps to 18.
    return static_cast<int32_t>(
        std::ceil(static_cast<double>(viewWidth) * static_cast<double>(PixelsToCells) + 3.0));
}

void UpdateAutoUpdateRange() {
    if (!TheGameSession().Active()) {
        return;
    }
    if (State().AutoUpdateRange) {
        Request(AutoUpdateRangeFor(GetViewWidth()));
    }
    // Runs with the automatic range off too, so that a user's request held back by the spacing or
    // an unanswered one still goes out.
    SendUpdateRangeRequest();
}

void ReportUpdateRange() {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    const int32_t range = player->GetUpdateRange();
    const int32_t desired = State().DesiredUpdateRange;
    std::array<char, 256> text{};
    // The two differ while a request is waiting or unanswered, or after the server set another
    // range with keepDesired.
    if (range == desired) {
        std::snprintf(text.data(), text.size(), "Current update range is %d", range);
    } else {
        std::snprintf(text.data(), text.size(), "Desired update range is %d, current is %d", desired, range);
    }
    ShowSystemMessage(MessageHue, MessageFont, text.data());
}

void ColorOutOfRangeOn() {
    SetColouring(true);
}

void ColorOutOfRangeOff() {
    SetColouring(false);
}

void ToggleColorOutOfRange() {
    SetColouring(!IsColorOutOfRange());
}

bool IsColorOutOfRange() {
    return TheOptionValues().colorOutOfRange;
}

void RepaintOutOfRangeObjects() {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    const TerrainPosition& centre = TerrainCentre();
    const int32_t range = player->GetUpdateRange();
    // Old and new values are equal, so no object's answer differs; the forced flag alone brings
    // the repaint.
    CallHook(&ObjectViewRequests::invalidateObjectsOnRangeChange, centre.x, centre.y, range, centre.x,
             centre.y, range, true);
}

void RefreshOutOfRangeColouring() {
    if (!IsColorOutOfRange()) {
        return;
    }
    UpdateRangeState& state = State();
    const TerrainPosition& centre = TerrainCentre();
    // A forced refresh has no earlier centre to compare with, the stored one being -1, -1 at
    // first. Taking the current centre as the old one leaves the work to the forced flag.
    if (state.ForceOutOfRangeRefresh) {
        state.OutOfRangeCentreX = centre.x;
        state.OutOfRangeCentreY = centre.y;
    } else if (centre.x == state.OutOfRangeCentreX && centre.y == state.OutOfRangeCentreY) {
        return;
    }
    if (const PlayerMobile* player = ThePlayer()) {
        const int32_t range = player->GetUpdateRange();
        CallHook(&ObjectViewRequests::invalidateObjectsOnRangeChange, state.OutOfRangeCentreX,
                 state.OutOfRangeCentreY, range, centre.x, centre.y, range, state.ForceOutOfRangeRefresh);
    }
    state.ForceOutOfRangeRefresh = false;
    // Stored after the repaint, which needs the previous centre as its old side.
    state.OutOfRangeCentreX = centre.x;
    state.OutOfRangeCentreY = centre.y;
}
