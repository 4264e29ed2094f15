#pragma once

#include "ui/button.h"
#include "ui/gump.h"

#include <array>
#include <cstdint>
#include <vector>

class InputControl;
class Thumb;
class ToggleControl;

// The skills window: the 54 skills listed under the player's skill groups with their values, a lock
// button each and the total. The player's own window reads the player's skills; a snapshot window
// shows a skill list the server sent of someone else, read only.
class SkillsGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::SkillsGump;
    static constexpr int32_t RowHeight = 17;
    static constexpr int32_t SkillCount = 54;
    static constexpr int32_t MaxGroups = 12;

    // A row of the list: a group's header, or a skill of an open group.
    struct Row {
        bool header = false;
        int32_t group = 0;
        int32_t skill = -1;
        friend bool operator==(const Row&, const Row&) = default;
    };

    SkillsGump(int32_t x, int32_t y, bool snapshot);
    ~SkillsGump() override;

    // Redraws the window, or only one visible row (by its place among the visible rows).
    void Rebuild(int32_t row);
    // Every row of the list, from the top.
    std::vector<Row> AllRows() const;
    // The rows shown, from the first visible one down to the list's bottom.
    std::vector<Row> VisibleRows() const;
    int32_t RowCount() const { return static_cast<int32_t>(AllRows().size()); }
    int32_t FirstVisibleRow() const { return firstRow_; }
    // The row at a point of the window, or -1 (an index into VisibleRows).
    int32_t RowAtPoint(int32_t x, int32_t y) const;

    bool IsSnapshot() const { return snapshot_; }
    bool IsExpanded(int32_t group) const;
    int32_t SelectedGroup() const { return selectedGroup_; }
    int32_t DraggedSkill() const { return draggedSkill_; }
    int32_t DropGroup() const { return dropGroup_; }
    bool ShowsReal() const;
    bool ShowsCaps() const;
    ToggleControl* ShowRealToggle() const { return showReal_; }
    ToggleControl* ShowCapsToggle() const { return showCaps_; }
    // The value shown for a skill: its base with "Show Real", its cap with "Show Caps", else its value.
    int32_t ShownValue(int32_t skill) const;
    // The tenths of the total line.
    int32_t Total() const;
    Rect ListRect() const { return list_; }

    // One skill of the window's own arrays; an index of 54 or more is ignored.
    void SetSkillValues(int32_t skill, int32_t value, int32_t base, int32_t lock, int32_t cap);
    // The lock of a skill goes up, down, locked, up again, and the server is told.
    void CycleLock(int32_t skill);
    void ScrollBy(int32_t rows);
    // The selected group's name in an entry over its header, and back out of it: a non-empty text
    // renames the group.
    void BeginRename();
    void CommitGroupRename();
    InputControl* RenameEntry() const { return renameEntry_; }

    static void SetPendingOpen(bool pending);
    static bool IsPendingOpen();

    // A new height of at least 300: what lies below the middle moves with the bottom edge.
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    // Minimised, only the small picture is drawn and hit.
    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnKey(int key) override;
    void OnScroll(int32_t position, int32_t total, Gump* child) override;
    void OnChildChanged(Gump* child) override;
    void OnEnter() override;
    bool AcceptsDrop() const override { return true; }

  protected:
    void OnClosing() override;

  private:
    void OnClick();
    // On a later group's header: the group dialog.
    void OnDoubleClick();
    void RebuildRowButtons();
    void DrawRow(Painter& painter, const Row& row, int32_t top);
    bool IsListed(int32_t skill) const;
    int32_t LockOf(int32_t skill) const;
    // A skill pressed on is taken along, or the window follows the pointer.
    void BeginDrag();
    void UpdateDrop(int32_t y);
    // A usable skill dragged out of the window becomes an icon under the pointer, pressed at its centre.
    void MakeSkillIcon(int32_t x, int32_t y);

    bool snapshot_ = false;
    Thumb* scrollBar_ = nullptr;
    InputControl* renameEntry_ = nullptr;
    ToggleControl* showReal_ = nullptr;
    ToggleControl* showCaps_ = nullptr;
    Rect list_{};
    std::array<bool, MaxGroups> expanded_{};
    int32_t firstRow_ = 0;
    int32_t pressedRow_ = -1;
    Point press_{};
    int32_t dragPointerY_ = 0;
    int32_t draggedSkill_ = -1;
    int32_t dropGroup_ = -2;
    int32_t selectedGroup_ = -1;
    bool dragging_ = false;
    bool buttonHeld_ = false;
    int32_t clickCount_ = 0;
    uint32_t firstClickTime_ = 0;
    std::array<int32_t, SkillCount> values_{};
    std::array<int32_t, SkillCount> bases_{};
    std::array<int32_t, SkillCount> locks_{};
    std::array<int32_t, SkillCount> caps_{};
    std::vector<Gump*> rowButtons_;
};

// The lock button of a skill row: its one art shows the lock state.
class SkillRowButton : public Button {
  public:
    static constexpr GumpKind kKind = GumpKind::SkillRowButton;
    static constexpr std::array<int32_t, 3> LockArts = {2436, 2438, 2092};
    SkillRowButton(int32_t x, int32_t y, int32_t skill, int32_t lock);
    int32_t Skill() const { return skill_; }

  private:
    int32_t skill_;
};

// The player's own skills window, or null.
SkillsGump* TheSkillsGump();
