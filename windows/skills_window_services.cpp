/*
 * Offers plain functions over two kinds of skills window: the single ordinary one, found through
 * TheSkillsGump, and snapshots, of which only the newest is remembered. A snapshot has to be
 * opened before its skills are set and it is rebuilt; with no window there, those calls do
 * nothing.
 */
#include "core/live_objects.h"
#include "windows/play_windows.h"
#include "windows/skills_gump.h"
#include "windows/window_openers.h"

namespace {

// Where a skills window opens when no saved place says otherwise.
constexpr int32_t OpeningX = 100;
constexpr int32_t OpeningY = 100;

Weak<Gump>& LatestSnapshot() {
    static Weak<Gump> snapshot;
    return snapshot;
}

SkillsGump* Snapshot() {
    return gump_cast<SkillsGump>(LatestSnapshot().Get());
}

} // namespace

void SetSkillsWindowPendingOpen(int pending) {
    SkillsGump::SetPendingOpen(pending != 0);
}

bool IsSkillsWindowPendingOpen() {
    return SkillsGump::IsPendingOpen();
}

void OpenSkillsWindow() {
    // The pending mark is cleared even when the window is already open.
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

void OpenSkillSnapshot() {
    // Each call opens another window and moves the reference to it, so an older snapshot receives
    // no further values.
    LatestSnapshot() = Weak<Gump>(new SkillsGump(OpeningX, OpeningY, true));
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
