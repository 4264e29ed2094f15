/*
 * Opens, fills and redraws skills windows for callers that hold no window pointer. The player's
 * own window is found through TheSkillsGump and the snapshot through a weak reference, and filling
 * or rebuilding a window that is gone does nothing. Storing a skill does not redraw, so a batch of
 * values ends with one rebuild call.
 */
#include "core/live_objects.h"
#include "windows/character/skills_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/remembered_windows.h"
#include "windows/desktop/window_openers.h"
#include "world/play_state.h"

namespace {

// Where a skills window opens when no saved place says otherwise.
constexpr int32_t OpeningX = 100;
constexpr int32_t OpeningY = 100;

SkillsGump* Snapshot() {
    return gump_cast<SkillsGump>(TheRememberedWindows().skillsSnapshot.Get());
}

} // namespace

void SetSkillsWindowPendingOpen(int pending) {
    SkillsGump::SetPendingOpen(pending != 0);
}

bool IsSkillsWindowPendingOpen() {
    return SkillsGump::IsPendingOpen();
}

void OpenSkillsWindow() {
    SkillsGump::SetPendingOpen(false);
    if (TheSkillsGump() == nullptr) {
        new SkillsGump(OpeningX, OpeningY, false);
    }
}

void RebuildSkillsWindow() {
    if (SkillsGump* window = TheSkillsGump()) {
        window->Rebuild(-1);
    }
}

// The player's own window takes the row as the player's arrays hold it now; the caller rebuilds.
void ShowSkillInWindow(int32_t skill) {
    SkillsGump* window = TheSkillsGump();
    const PlayState& state = ThePlayState();
    // The bound comes from skillValues alone, so the bases, locks and caps must be at least as
    // long.
    if (window == nullptr || skill < 0 || static_cast<size_t>(skill) >= state.skillValues.size()) {
        return;
    }
    const auto row = static_cast<size_t>(skill);
    window->SetSkillValues(skill, state.skillValues[row], state.skillBases[row], state.skillLocks[row],
                           state.skillCaps[row]);
}

void OpenSkillSnapshot() {
    // Later values and rebuilds go to this newest snapshot, since the reference to an earlier one
    // is replaced.
    TheRememberedWindows().skillsSnapshot = Weak<Gump>(new SkillsGump(OpeningX, OpeningY, true));
}

void SetSnapshotSkill(int32_t skill, int32_t value, int32_t base, int32_t lock, int32_t cap) {
    if (SkillsGump* window = Snapshot()) {
        window->SetSkillValues(skill, value, base, lock, cap);
    }
}

void RebuildSkillSnapshot() {
    if (SkillsGump* window = Snapshot()) {
        window->Rebuild(-1);
    }
}
