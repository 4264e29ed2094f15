/*
 * Joins the desktop layout with one participant that takes part in both saving and reopening. On
 * saving it writes the skill groups, leaves out skills snapshots and may replace the position
 * stored for the property window. On reopening it answers for two record tags and declines the
 * others.
 */
#include "windows/desktop/desktop_windows.h"

#include "ui/desktop_layout_file.h"
#include "ui/desktop_participant.h"
#include "ui/gump.h"
#include "windows/character/fighting_style_gump.h"
#include "windows/character/skill_groups.h"
#include "windows/character/skills_gump.h"
#include "windows/properties/item_props_gump.h"

namespace {

// The skills, fighting-style and item-properties windows, and the skill groups saved beside them.
class GameWindowsOnTheDesktop final : public DesktopParticipant {
  public:
    std::string_view Name() const override { return "game windows"; }

    void SaveWithLayout() const override { SkillGroups::Save(); }

    // True means the record was recognised, not that a window exists: for skills, opened stays as
    // the caller set it.
    bool ReopenSavedWindow(const DesktopRecord& record, Gump*& opened) const override {
        switch (record.tag) {
        case DesktopRecordTag::Skills:
            // The skills window opens with the server's answer.
            SkillsGump::SetPendingOpen(true);
            return true;
        case DesktopRecordTag::FightingStyle: {
            auto* window = new FightingStyleGump(record.x, record.y);
            window->Link(nullptr);
            opened = window;
            return true;
        }
        default:
            return false;
        }
    }

    // Windows of other kinds pass; a skills window passes only when the cast succeeds and it is no
    // snapshot.
    bool SavesWindow(const Gump& window) const override {
        if (!window.IsSkillsGump()) {
            return true;
        }
        const auto* skills = gump_cast<SkillsGump>(&window);
        return skills != nullptr && !skills->IsSnapshot();
    }

    // The property window is saved where its home icon sits while it floats beside the pointer.
    void SavedPosition(const Gump& window, int32_t& x, int32_t& y) const override {
        const auto* props = gump_cast<ItemPropsGump>(&window);
        const int32_t mode = TheItemPropsState().mode;
        const bool followsPointer =
            mode == ItemPropsState::FollowMouse || mode == ItemPropsState::SingleClick;
        // Without an icon, in another mode or for another window, x and y keep the caller's
        // values.
        if (const Gump* icon = props != nullptr && followsPointer ? props->Icon() : nullptr) {
            x = icon->Left();
            y = icon->Top();
        }
    }
};

} // namespace

void JoinDesktopWithGameWindows() {
    // Static storage keeps the participant alive after this function returns, and repeated calls
    // pass the same one.
    static const GameWindowsOnTheDesktop participant;
    JoinDesktop(participant);
}
