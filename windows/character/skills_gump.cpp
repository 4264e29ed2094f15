/*
 * Shows skills as a scrolling list of group headers and skill rows, read live from the play state
 * or, for a snapshot, from the window's own arrays. Changes to the list end in Rebuild(-1), which
 * paints layer 0, replaces the row buttons and sets the scroll thumb. AllRows derives the rows
 * afresh from the groups, the expanded flags and a running drag, so a row number holds only until
 * one of these or the scroll position changes. The mouse handlers and OnIdle together sort a press
 * into click, double click or drag.
 */
#include "windows/character/skills_gump.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "windows/desktop/remembered_windows.h"

#include "core/ticks.h"
#include "display/system_lines.h"
#include "gfx/painter.h"
#include "net/builders/action_builders.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/skill_names.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/button.h"
#include "ui/desktop_layout.h"
#include "ui/desktop_layout_file.h"
#include "ui/gump_manager.h"
#include "ui/gump_strip.h"
#include "ui/height_resize_handle.h"
#include "ui/icon_gump.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/scroll_mapping.h"
#include "ui/thumb.h"
#include "ui/toggle_control.h"
#include "windows/character/edit_group_gump.h"
#include "windows/character/skill_groups.h"
#include "windows/desktop/window_slots.h"
#include "world/play_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t BackgroundArt = 8000;
constexpr int32_t FallbackBackgroundArt = 2080;
constexpr int32_t FallbackWidth = 345;
constexpr int32_t MinimumHeight = 300;
constexpr int32_t MinimiseArt = 2093;
constexpr int32_t MinimisedArt = 2105;
constexpr int32_t MinimiseButtonX = 170;
constexpr int32_t ResizeButtonX = 170;
constexpr int32_t TitleArt = 2100;
constexpr int32_t FooterArt = 2102;
constexpr int32_t RuleArt = 2091;
constexpr int32_t OpenGroupArt = 2086;
constexpr int32_t ClosedGroupArt = 2087;
constexpr int32_t HeaderLineArt = 2101;
constexpr int32_t ScrollBarArt = 2088;
constexpr int32_t ScrollUpArt = 2084;
constexpr int32_t ScrollDownArt = 2085;
constexpr int32_t NewGroupArt = 2445;
constexpr int32_t ToggleUncheckedArt = 2360;
constexpr int32_t ToggleCheckedArt = 2361;
constexpr int32_t HeaderFont = 6;
constexpr int32_t SkillFont = 9;
constexpr int32_t SkillHue = 648;
constexpr int32_t TotalFont = 3;
constexpr int32_t TotalHue = 101;
constexpr int32_t ToggleFont = 1;
constexpr int32_t ToggleHue = 902;
constexpr int32_t DragThreshold = 4;
// How far left or right of the window a usable skill is dragged to become an icon.
constexpr int32_t IconDragReach = 20;
constexpr int32_t UseArt = 2103;
constexpr int32_t UseHoverArt = 2104;
constexpr uint8_t UseSkillCommand = 0x24;
constexpr int32_t ExpanderReach = 20;
// (169, 152, 99) in 5-5-5.
constexpr uint16_t HighlightColour = (169 >> 3) << 10 | (152 >> 3) << 5 | (99 >> 3);

struct SkillsOpenRequest {
    bool pending = false;
};

// The request lives outside the window, so it can be set while no window exists.
bool& PendingOpen() {
    return ContextObject<SkillsOpenRequest>().pending;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return height;
}

int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return width;
}

// The window's own background is optional (the journal's serves without it), so its absence is no
// miss: the size is asked for only when the piece is there.
int32_t BackgroundWidth() {
    return GumpArtExists(BackgroundArt) ? ArtWidth(BackgroundArt) : 0;
}

// Texts are drawn from their pen line, so a row's text sits that far below the row's top.
int32_t Baseline(int32_t font) {
    int32_t baseline = 0;
    AsciiFont::MeasureText(font, "Aq", nullptr, nullptr, &baseline);
    return baseline;
}

// The name table may cover fewer skills than the window lists. The numbers it leaves out follow
// the sorted ones: with a count of 50, the tail starts at skill 50.
std::vector<int32_t> AlphabeticalSkills() {
    const SkillNameTable& names = SkillNames();
    std::vector<int32_t> order;
    for (int32_t position = 0; position < std::min(names.count, SkillsGump::SkillCount); ++position) {
        order.push_back(names.alphabetical[static_cast<size_t>(position)]);
    }
    for (int32_t skill = std::max(names.count, 0); skill < SkillsGump::SkillCount; ++skill) {
        order.push_back(skill);
    }
    return order;
}

const char* SkillName(int32_t skill) {
    const SkillNameTable& names = SkillNames();
    return skill >= 0 && skill < names.count ? names.names[static_cast<size_t>(skill)].data() : "";
}

// Values are whole tenths, so 505 becomes "50.5".
std::string Tenths(int32_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%d.%d", value / 10, std::abs(value % 10));
    return text;
}

void NewGroupPressed(Gump* parent) {
    SkillGroups::AddGroup();
    if (auto* window = gump_cast<SkillsGump>(parent)) {
        window->Rebuild(-1);
    }
}

void ScrollUpPressed(Gump* parent) {
    if (auto* window = gump_cast<SkillsGump>(parent)) {
        window->ScrollBy(-1);
    }
}

void ScrollDownPressed(Gump* parent) {
    if (auto* window = gump_cast<SkillsGump>(parent)) {
        window->ScrollBy(1);
    }
}

// The window's buttonValue is taken as the skill number; for skill 21 the text sent is "21 0".
void UsePressed(Gump* parent) {
    const int32_t skill = parent->buttonValue;
    PacketWriter packet;
    BuildCommandTextPacket(packet, UseSkillCommand, std::to_string(skill) + " 0");
    SendPacket(packet);
    CallHook(&ApplicationRequests::recordLastSkillUsed, skill);
}

// The number is checked against the loaded names first, so a skill beyond them has no use button.
bool HasUseButton(int32_t skill) {
    return skill >= 0 && skill < SkillNames().count &&
           SkillNames().hasUseButton[static_cast<size_t>(skill)] != 0;
}

void LockPressed(Gump* parent) {
    if (auto* window = gump_cast<SkillsGump>(parent)) {
        window->CycleLock(parent->buttonValue);
    }
}

} // namespace

SkillsGump* TheSkillsGump() {
    return TheRememberedWindows().skills.Get();
}

// The lock state is clamped before it picks a picture, so a state of 7 shows the one for 2.
SkillRowButton::SkillRowButton(int32_t x, int32_t y, int32_t skill, int32_t lock)
    : Button(x, y, ButtonType::Push, 0, LockPressed, LockArts[static_cast<size_t>(std::clamp(lock, 0, 2))],
             LockArts[static_cast<size_t>(std::clamp(lock, 0, 2))], 0),
      skill_(skill) {
    AddKind(GumpKind::SkillRowButton);
    SetId(skill, true);
}

SkillsGump::SkillsGump(int32_t x, int32_t y, bool snapshot)
    : Gump(x, y, nullptr, 2, 0, 0), snapshot_(snapshot) {
    AddKind(GumpKind::SkillsGump);
    AddKind(GumpKind::KeptByServerClose);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("skill gump");
    // Must come before the first Rebuild, which takes the row order and the names from this table.
    LoadSkillNames();
    int32_t width = BackgroundWidth();
    if (width <= 0) {
        width = FallbackWidth;
    }
    SetArtId(NoArtId);
    const int32_t height = MinimumHeight;
    // The player's own window opens where the restored desktop layout saved it.
    std::optional<PendingWindowRecord> saved;
    if (!snapshot_) {
        saved = TakePendingWindowRecord(DesktopRecordTag::Skills);
    }
    if (saved) {
        x = saved->x;
        y = saved->y;
    }
    int32_t minimisedWidth = 0, minimisedHeight = 0;
    GetGumpArtSize(MinimisedArt, &minimisedWidth, &minimisedHeight);
    // The stride covers the wider of the full and the minimised picture.
    SetRowStride(std::max(width, minimisedWidth));
    SetBounds(x, y, width, height);
    SetMinimisedSize(minimisedWidth, minimisedHeight);
    // Rebuild paints into this layer and returns at once without it, so it has to exist before the
    // first call.
    CreateLayerPicture(0);
    GumpSlots::PaintArtLayer(*this, 1, MinimisedArt);
    const int32_t resizeHeight = ArtHeight(HeightResizeHandle::Art);
    // The bottom follows the window's height: at 300 with a resize handle 10 high it is 300 - 10 -
    // 70 = 220. Resize repeats the same sum.
    list_ = {28, 74, 255, height - resizeHeight - 70};
    expanded_.fill(false);

    auto* resize = new HeightResizeHandle(ResizeButtonX, height - resizeHeight - 3, MinimumHeight);
    resize->Link(this);
    auto* minimise = new Button(
        MinimiseButtonX, 0, ButtonType::Push, 0, [](Gump* window) { window->Minimize(); }, MinimiseArt,
        MinimiseArt, 0);
    minimise->Link(this);
    auto* up = new Button(290, 56, ButtonType::AutoRepeat, 0, ScrollUpPressed, ScrollUpArt, ScrollUpArt, 0);
    up->Link(this);
    auto* newGroup =
        new TextButton(56, height - 59, ButtonType::Push, 0, NewGroupPressed, NewGroupArt, NewGroupArt, 0);
    newGroup->SetLabel(WideString(u"New Group"));
    newGroup->Link(this);
    auto* down = new Button(290, height - resizeHeight - 66, ButtonType::AutoRepeat, 0, ScrollDownPressed,
                            ScrollDownArt, ScrollDownArt, 0);
    down->Link(this);
    scrollBar_ = new Thumb(width - 50, 72, true, height - resizeHeight - 70, this, ScrollBarArt);
    showReal_ = new ToggleControl(width - 150, height - 60, ToggleUncheckedArt, ToggleCheckedArt, ToggleFont,
                                  ToggleHue, "- Show Real", false, 0, 0);
    showReal_->Link(this);
    showCaps_ = new ToggleControl(width - 150, height - 48, ToggleUncheckedArt, ToggleCheckedArt, ToggleFont,
                                  ToggleHue, "- Show Caps", false, 0, 0);
    showCaps_->Link(this);
    // The former window is closed before this one is registered, because OnClosing empties the
    // slot when it still holds the closing window. A snapshot leaves the slot alone and can stand
    // beside the player's own window.
    if (!snapshot_) {
        if (SkillsGump* former = TheSkillsGump()) {
            former->Close();
        }
        TheRememberedWindows().skills = this;
    }
    Link(nullptr);
    Rebuild(-1);
    // The saved size is applied last because Resize moves children and rebuilds rows that must
    // already exist. It ignores the saved width, and a saved height below 300 becomes 300.
    if (saved) {
        Resize(saved->width, saved->height, 0);
        if (saved->minimised) {
            Minimize();
        }
    }
}

void SkillsGump::Resize(int32_t, int32_t height, int32_t) {
    // The width is the background's and never changes; only the height follows the frame.
    const int32_t newHeight = std::clamp(height, MinimumHeight, MaxWindowSize);
    const int32_t shift = newHeight - Height();
    if (shift == 0) {
        return;
    }
    // The entry box sits on a row of the old layout, so the rename is finished before anything
    // moves.
    if (renameEntry_ != nullptr) {
        CommitGroupRename();
    }
    // Children whose top lies below the middle of the old height belong to the bottom edge.
    // Growing from 300 to 360 moves those below 150 down by 60 and leaves the rest. Row buttons
    // are skipped because Rebuild places them anew, and the thumb because it is replaced below.
    const int32_t middle = Height() / 2;
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        const bool rowButton = std::find(rowButtons_.begin(), rowButtons_.end(), child) != rowButtons_.end();
        if (child != scrollBar_ && !rowButton && child->Top() > middle) {
            child->MoveBy(0, shift, false);
        }
    }
    SetBounds(Left(), Top(), Width(), newHeight);
    // The picture has to match the new height; the Rebuild at the end fills it.
    CreateLayerPicture(0);
    const int32_t resizeHeight = ArtHeight(HeightResizeHandle::Art);
    list_.bottom = newHeight - resizeHeight - 70;
    // The thumb gets its length when it is built, so a new height needs a new thumb.
    if (scrollBar_ != nullptr) {
        scrollBar_->Close();
    }
    scrollBar_ = new Thumb(Width() - 50, 72, true, newHeight - resizeHeight - 70, this, ScrollBarArt);
    firstRow_ = std::clamp(firstRow_, 0, std::max(RowCount() - 1, 0));
    Rebuild(-1);
}

// OnClosing may have run already; its rename and slot steps test their state first, so a second
// run finds nothing left for them.
SkillsGump::~SkillsGump() {
    OnClosing();
}

void SkillsGump::OnClosing() {
    // A rename still being typed is kept when the window closes, not dropped.
    if (renameEntry_ != nullptr) {
        CommitGroupRename();
    }
    // Only the registered window empties the slot, so closing a snapshot leaves the player's
    // window registered.
    if (TheSkillsGump() == this) {
        TheRememberedWindows().skills.Reset();
    }
    ReleaseMouseCapture(this);
}

void SkillsGump::SetPendingOpen(bool pending) {
    PendingOpen() = pending;
}

bool SkillsGump::IsPendingOpen() {
    return PendingOpen();
}

bool SkillsGump::IsExpanded(int32_t group) const {
    return group >= 0 && group < MaxGroups && expanded_[static_cast<size_t>(group)];
}

bool SkillsGump::ShowsReal() const {
    return showReal_ != nullptr && showReal_->IsChecked();
}

bool SkillsGump::ShowsCaps() const {
    return showCaps_ != nullptr && showCaps_->IsChecked();
}

// Decides which skills get a row. Edit-server mode stands in for the character list flag but not
// for the feature bit: 49, 51, 52 and 53 still need theirs, while 50 has no feature bit to meet.
bool SkillsGump::IsListed(int32_t skill) const {
    const uint32_t flags = AccountFeatures::CharacterListFlags();
    const bool editServer = ThePreferenceState().InEditServerMode();
    switch (skill) {
    case 49:
    case 51:
        return AccountFeatures::HasBits(0x10) && ((flags & 0x20) != 0 || editServer);
    case 50:
        return (flags & 0x20) != 0 || editServer;
    case 52:
    case 53:
        return AccountFeatures::HasBits(0x40) && ((flags & 0x80) != 0 || editServer);
    default:
        return skill >= 0 && skill < SkillCount;
    }
}

std::vector<SkillsGump::Row> SkillsGump::AllRows() const {
    std::vector<Row> rows;
    const std::vector<int32_t> order = AlphabeticalSkills();
    for (int32_t group = 0; group < SkillGroups::Count(); ++group) {
        // A closed or empty group still gets its header, so each group can be selected and dropped
        // on.
        rows.push_back({true, group, -1});
        if (!IsExpanded(group)) {
            continue;
        }
        for (const int32_t skill : order) {
            // A dragged skill is listed under the group it would drop into, while its stored group
            // stays as it is until the button is released. A negative dropGroup_ means no target,
            // and the stored group is used.
            const int32_t shownGroup =
                skill == draggedSkill_ && dropGroup_ >= 0 ? dropGroup_ : SkillGroups::GroupOf(skill);
            if (shownGroup == group && IsListed(skill)) {
                rows.push_back({false, group, skill});
            }
        }
    }
    return rows;
}

std::vector<SkillsGump::Row> SkillsGump::VisibleRows() const {
    const std::vector<Row> rows = AllRows();
    std::vector<Row> visible;
    // The division rounds down, so a row that would fit only in part is left out. Positions in the
    // result count from the top of the shown list; RowAtPoint, pressedRow_ and Rebuild use these
    // same positions, not those of AllRows.
    const int32_t capacity = std::max((list_.bottom - list_.top - 2) / RowHeight, 0);
    for (int32_t index = std::max(firstRow_, 0);
         index < static_cast<int32_t>(rows.size()) && static_cast<int32_t>(visible.size()) < capacity;
         ++index) {
        visible.push_back(rows[static_cast<size_t>(index)]);
    }
    return visible;
}

int32_t SkillsGump::ShownValue(int32_t skill) const {
    if (skill < 0 || skill >= SkillCount) {
        return 0;
    }
    const size_t index = static_cast<size_t>(skill);
    if (snapshot_) {
        // The real value wins if both toggles are set; OnChildChanged clears one when the other is
        // ticked.
        return ShowsReal() ? bases_[index] : ShowsCaps() ? caps_[index] : values_[index];
    }
    const PlayState& play = ThePlayState();
    return ShowsReal()   ? play.skillBases[index]
           : ShowsCaps() ? play.skillCaps[index]
                         : play.skillValues[index];
}

// Caps are not summed: with caps shown, the player's total stays that of the values. A snapshot
// adds up its bases whatever the toggles say. Skills without a row count too.
int32_t SkillsGump::Total() const {
    int32_t total = 0;
    for (size_t skill = 0; skill < static_cast<size_t>(SkillCount); ++skill) {
        if (snapshot_) {
            total += bases_[skill];
        } else {
            total += ShowsReal() ? ThePlayState().skillBases[skill] : ThePlayState().skillValues[skill];
        }
    }
    return total;
}

int32_t SkillsGump::LockOf(int32_t skill) const {
    if (skill < 0 || skill >= SkillCount) {
        return 0;
    }
    return snapshot_ ? locks_[static_cast<size_t>(skill)]
                     : ThePlayState().skillLocks[static_cast<size_t>(skill)];
}

void SkillsGump::DrawRow(Painter& painter, const Row& row, int32_t top) {
    if (row.header) {
        // A closed group lights up as the drop target because the dragged row cannot be seen
        // inside it. In an open group the dragged row itself is lit.
        const bool highlighted = row.group == selectedGroup_ ||
                                 (draggedSkill_ >= 0 && dropGroup_ == row.group && !IsExpanded(row.group));
        if (highlighted) {
            painter.FillRect({list_.left, top, list_.right, top + RowHeight}, HighlightColour);
        }
        // An empty group has no arrow, and OnClick does not toggle it either.
        if (SkillGroups::SkillsIn(row.group) > 0) {
            DrawGumpArt(painter, Blit_CopyKeyed, IsExpanded(row.group) ? OpenGroupArt : ClosedGroupArt,
                        list_.left, top);
        }
        const std::string name(SkillGroups::Name(row.group));
        // The name is left out while the entry box covers this header.
        if (renameEntry_ == nullptr || row.group != selectedGroup_) {
            // A second painter on the same target carries the clip, so the caller's painter keeps
            // its own.
            Painter nameArea(painter.Target());
            nameArea.SetClip({list_.left + 16, top, list_.right - 12, top + RowHeight});
            AsciiFont::DrawTextEllipsis(nameArea, list_.left + 16, top + Baseline(HeaderFont), HeaderFont, 0,
                                        name.c_str());
        }
        const int32_t nameWidth =
            AsciiFont::TextWidth(HeaderFont, static_cast<int32_t>(name.size()), name.c_str());
        // At least 1, or the loop below would never advance if the art had no width.
        const int32_t pieceWidth = std::max(ArtWidth(HeaderLineArt), 1);
        Painter lineArea(painter.Target());
        lineArea.SetClip({list_.left, top, list_.right - 12, top + RowHeight});
        // The line starts 18 pixels after the name: with the list's left edge at 28 and a name 60
        // wide that is 28 + 16 + 60 + 18 = 122, and it runs up to 255 - 12 = 243.
        for (int32_t x = list_.left + 16 + nameWidth + 18; x < list_.right - 12; x += pieceWidth) {
            DrawGumpArt(lineArea, Blit_CopyKeyed, HeaderLineArt, x, top + 5);
        }
        return;
    }
    if (row.skill == draggedSkill_) {
        painter.FillRect({list_.left, top, list_.right, top + RowHeight}, HighlightColour);
    }
    Painter nameArea(painter.Target());
    nameArea.SetClip({list_.left + 20, top, Width() - 90, top + RowHeight});
    const int32_t pen = top + Baseline(SkillFont);
    AsciiFont::DrawTextEllipsis(nameArea, list_.left + 20, pen, SkillFont, SkillHue, SkillName(row.skill));
    const std::string value = Tenths(ShownValue(row.skill));
    const int32_t valueWidth =
        AsciiFont::TextWidth(SkillFont, static_cast<int32_t>(value.size()), value.c_str());
    // Values are aligned on the right: in a window 345 wide each ends at 271, so one 30 wide
    // starts at 241.
    AsciiFont::DrawText(painter, Width() - 74 - valueWidth, pen, SkillFont, SkillHue, value.c_str());
}

// With -1 the whole picture is painted. Another number repaints the skill row at that shown
// position, over what is there and without clearing it; a header or a position out of range paints
// nothing. The row buttons and the thumb are refreshed in each case.
void SkillsGump::Rebuild(int32_t row) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    const int32_t minimiseHeight = ArtHeight(MinimiseArt);
    const int32_t resizeHeight = ArtHeight(HeightResizeHandle::Art);
    Painter painter(picture->View());
    const std::vector<Row> rows = VisibleRows();
    if (row == -1) {
        // Keyed art and text leave the pixels between them untouched, so the old picture has to be
        // wiped first.
        std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
        const int32_t background = BackgroundWidth() > 0 ? BackgroundArt : FallbackBackgroundArt;
        DrawGumpStrip(background, 2, *picture, minimiseHeight - 1, resizeHeight);
        DrawGumpArt(painter, Blit_CopyKeyed, TitleArt, 150, minimiseHeight + 10);
        DrawGumpArt(painter, Blit_CopyKeyed, FooterArt, 30, Height() - resizeHeight - 56);
        DrawGumpArt(painter, Blit_CopyKeyed, RuleArt, 65, minimiseHeight + 36);
        DrawGumpArt(painter, Blit_CopyKeyed, RuleArt, 65, Height() - resizeHeight - 70);
        for (size_t index = 0; index < rows.size(); ++index) {
            DrawRow(painter, rows[index], list_.top + 2 + RowHeight * static_cast<int32_t>(index));
        }
    } else if (row >= 0 && row < static_cast<int32_t>(rows.size()) &&
               !rows[static_cast<size_t>(row)].header) {
        DrawRow(painter, rows[static_cast<size_t>(row)], list_.top + 2 + RowHeight * row);
    }
    // Comes after the background because a snapshot's lock pictures are painted into this same
    // layer and would be covered otherwise.
    RebuildRowButtons();
    if (row == -1) {
        const std::string total = Tenths(Total());
        AsciiFont::DrawText(painter, Width() - 100, Height() - 72, TotalFont, TotalHue, total.c_str());
    }
    if (scrollBar_ != nullptr) {
        // The first row may be any row up to the last, so 20 rows give positions 0 to 19 and the
        // list can scroll until a single row is left.
        scrollBar_->SetPosition(firstRow_, std::max(RowCount() - 1, 0));
    }
}

void SkillsGump::RebuildRowButtons() {
    // Closed and forgotten together, so the list never keeps a button that has been closed. Resize
    // also reads this list to tell row buttons from the fixed ones.
    for (Gump* button : rowButtons_) {
        button->Close();
    }
    rowButtons_.clear();
    // Another character's list shows its locks in the drawn rows only: its buttons would lock the
    // player's own skills.
    const std::vector<Row> rows = VisibleRows();
    Image16* picture = LayerPicture(0);
    for (size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        if (row.header) {
            continue;
        }
        const int32_t top = list_.top + 2 + RowHeight * static_cast<int32_t>(index);
        const int32_t lock = std::clamp(LockOf(row.skill), 0, 2);
        if (snapshot_) {
            if (picture != nullptr) {
                Painter painter(picture->View());
                DrawGumpArt(painter, Blit_CopyKeyed, SkillRowButton::LockArts[static_cast<size_t>(lock)],
                            list_.right + 24, top);
            }
            continue;
        }
        auto* button = new SkillRowButton(list_.right + 24, top, row.skill, lock);
        button->Link(this);
        rowButtons_.push_back(button);
        if (HasUseButton(row.skill)) {
            auto* use =
                new Button(list_.left + 8, top + 1, ButtonType::Push, 0, UsePressed, UseArt, UseArt, 0);
            use->SetHoverArt(UseHoverArt);
            use->SetId(row.skill, true);
            use->Link(this);
            // Use buttons join the lock buttons in the list, so they too are replaced with the
            // rows and skipped by Resize.
            rowButtons_.push_back(use);
        }
    }
}

// Fills the arrays that only a snapshot reads. Nothing is painted here, so a Rebuild(-1) has to
// follow once the values are in.
void SkillsGump::SetSkillValues(int32_t skill, int32_t value, int32_t base, int32_t lock, int32_t cap) {
    if (skill < 0 || skill >= SkillCount) {
        return;
    }
    const size_t index = static_cast<size_t>(skill);
    values_[index] = value;
    bases_[index] = base;
    locks_[index] = lock;
    caps_[index] = cap;
}

void SkillsGump::CycleLock(int32_t skill) {
    if (snapshot_ || skill < 0 || skill >= SkillCount) {
        return;
    }
    // A reference into the play state: the new lock is stored at once, and the same value goes
    // into the packet.
    uint8_t& lock = ThePlayState().skillLocks[static_cast<size_t>(skill)];
    // The states run 0, 1, 2 and back to 0; a stored value above 2 counts as 2 and so also becomes
    // 0.
    lock = static_cast<uint8_t>((std::min<uint8_t>(lock, 2) + 1) % 3);
    PacketWriter packet;
    BuildSkillLockPacket(packet, static_cast<uint16_t>(skill), lock);
    SendPacket(packet);
    ReleaseMouseCapture(this);
    // A lock button takes its picture when it is built, so showing the new state needs new
    // buttons.
    Rebuild(-1);
}

void SkillsGump::ScrollBy(int32_t rows) {
    firstRow_ = std::clamp(firstRow_ + rows, 0, std::max(RowCount() - 1, 0));
    Rebuild(-1);
}

// Gives the position among the shown rows, or -1 for the border, the space below the last row and
// the blank part beside a row's text.
int32_t SkillsGump::RowAtPoint(int32_t x, int32_t y) const {
    if (x < list_.left + 2 || x > list_.right - 2 || y < list_.top + 2 || y > list_.bottom - 2) {
        return -1;
    }
    const int32_t index = (y - list_.top - 2) / RowHeight;
    const std::vector<Row> rows = VisibleRows();
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) {
        return -1;
    }
    const Row& row = rows[static_cast<size_t>(index)];
    if (row.header) {
        const std::string name(SkillGroups::Name(row.group));
        const int32_t width =
            AsciiFont::TextWidth(HeaderFont, static_cast<int32_t>(name.size()), name.c_str()) + 50;
        // A header answers only as far as its name plus 50 pixels: with the list's left edge at
        // 28, a name 60 wide is hit up to 28 + 2 + 110 = 140.
        return x <= list_.left + 2 + width ? index : -1;
    }
    char text[120];
    // The text is built only to measure how far the row reacts; DrawRow paints name and value
    // separately.
    std::snprintf(text, sizeof text, "%s - %d%%", SkillName(row.skill), ShownValue(row.skill));
    int32_t width = AsciiFont::TextWidth(SkillFont, static_cast<int32_t>(std::strlen(text)), text);
    if ((SkillNames().hasUseButton[static_cast<size_t>(row.skill)] & 2) != 0) {
        width += 30;
    }
    return x >= list_.left + 22 && x <= list_.left + 22 + width ? index : -1;
}

void SkillsGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    press_ = {x, y};
    buttonHeld_ = true;
    dragging_ = false;
    const uint32_t now = CurrentTick();
    // A second press within the double-click time makes the count 2 and leaves the start time
    // alone; a later one starts a new first click. The action itself waits for the release or for
    // OnIdle.
    if (clickCount_ == 1 &&
        ElapsedTicks(now, firstClickTime_) <= platform::TheDisplay().DoubleClickTimeMs()) {
        clickCount_ = 2;
    } else {
        clickCount_ = 1;
        firstClickTime_ = now;
    }
    // Remembered here because OnClick may run only after the double-click time has passed, when
    // the pointer can be elsewhere.
    pressedRow_ = RowAtPoint(x, y);
    // With the capture, a drag that leaves the window still reaches it, which scrolling and making
    // an icon depend on.
    SetMouseCapture(this);
}

void SkillsGump::UpdateDrop(int32_t y) {
    // Outside the rows the target falls back to the skill's own group, so a release there leaves
    // it where it was.
    int32_t group = SkillGroups::GroupOf(draggedSkill_);
    const int32_t index = (y - list_.top - 2) / RowHeight;
    const std::vector<Row> rows = VisibleRows();
    // The test on y is needed beside the one on the index: a point just above the list divides to
    // 0, not to a negative row.
    if (y >= list_.top + 2 && index >= 0 && index < static_cast<int32_t>(rows.size())) {
        group = rows[static_cast<size_t>(index)].group;
    }
    // Repaints only when the target changes, not on each mouse move.
    if (group != dropGroup_) {
        dropGroup_ = group;
        Rebuild(-1);
    }
}

void SkillsGump::BeginDrag() {
    dragging_ = true;
    // Must run before the selection is cleared, because the rename takes its group from
    // selectedGroup_.
    CommitGroupRename();
    selectedGroup_ = -1;
    const std::vector<Row> rows = VisibleRows();
    // A press on a header or on blank space leaves draggedSkill_ negative, and OnMouseDrag then
    // moves the window.
    if (pressedRow_ >= 0 && pressedRow_ < static_cast<int32_t>(rows.size()) &&
        !rows[static_cast<size_t>(pressedRow_)].header) {
        draggedSkill_ = rows[static_cast<size_t>(pressedRow_)].skill;
        dropGroup_ = SkillGroups::GroupOf(draggedSkill_);
        Rebuild(-1);
    }
}

void SkillsGump::OnMouseDrag(int32_t x, int32_t y) {
    // A press held past the double-click time started the drag already; otherwise it starts here.
    if (!buttonHeld_ || (clickCount_ == 0 && !dragging_)) {
        return;
    }
    if (!dragging_) {
        // A move of 4 pixels on either axis still counts as a click; 5 starts the drag.
        if (std::abs(x - press_.x) <= DragThreshold && std::abs(y - press_.y) <= DragThreshold) {
            return;
        }
        BeginDrag();
    }
    // Kept for OnIdle, which goes on scrolling while the pointer rests outside the list.
    dragPointerY_ = y;
    // Only a skill with a use button can become an icon. In a window 345 wide this happens left of
    // -20 or right of 365.
    if (draggedSkill_ >= 0 && HasUseButton(draggedSkill_) &&
        (x < -IconDragReach || x > Width() + IconDragReach)) {
        MakeSkillIcon(x, y);
    } else if (draggedSkill_ >= 0) {
        UpdateDrop(y);
    } else {
        // The pointer is given relative to the window, so once the window has followed, it is back
        // at press_ and press_ needs no update.
        MoveBy(x - press_.x, y - press_.y, true);
    }
}

// Hands the running drag over to a new icon. This window's drag state is cleared first, so a later
// release does not also move the skill to another group.
void SkillsGump::MakeSkillIcon(int32_t x, int32_t y) {
    const int32_t skill = draggedSkill_;
    draggedSkill_ = -1;
    dropGroup_ = -2;
    dragging_ = false;
    buttonHeld_ = false;
    clickCount_ = 0;
    ReleaseMouseCapture(this);
    LocalToScreen(x, y);
    auto* icon = new SkillIconGump(x, y, skill);
    // The icon's size is known only after it is built, so it is centred now: one 40 by 40 at
    // pointer (500, 300) goes to (480, 280).
    icon->MoveTo(x - icon->Width() / 2, y - icon->Height() / 2, false);
    icon->Link(nullptr);
    // The icon gets a press at its centre and then the capture, so the button already held goes on
    // dragging it.
    icon->OnLButtonDown(icon->Width() / 2, icon->Height() / 2);
    SetMouseCapture(icon);
    Rebuild(-1);
}

void SkillsGump::OnLButtonUp(int32_t, int32_t) {
    buttonHeld_ = false;
    if (draggedSkill_ >= 0 && dropGroup_ >= 0) {
        const int32_t skill = draggedSkill_;
        const int32_t group = dropGroup_;
        // Cleared before the rows are counted and painted, so that AllRows goes by the stored
        // groups and the row is no longer lit.
        draggedSkill_ = -1;
        dropGroup_ = -2;
        SkillGroups::MoveSkill(skill, group);
        // Dropping into a closed group hides the row, so the list may now be shorter than the
        // scroll position.
        firstRow_ = std::clamp(firstRow_, 0, std::max(RowCount() - 1, 0));
        clickCount_ = 0;
        Rebuild(-1);
    } else if (clickCount_ == 2) {
        clickCount_ = 0;
        OnDoubleClick();
    }
    draggedSkill_ = -1;
    dropGroup_ = -2;
    // Without this, OnIdle would take the end of a drag for a single click.
    if (dragging_) {
        clickCount_ = 0;
    }
    dragging_ = false;
    ReleaseMouseCapture(this);
}

void SkillsGump::Draw(Painter& painter) {
    GumpSlots::DrawTwoPictureWindow(*this, painter);
}

bool SkillsGump::HitTest(int32_t x, int32_t y) const {
    if (!IsMinimised()) {
        return HitTestSurface(x, y);
    }
    const Image16* picture = LayerPicture(1);
    // The minimised shape is that of its picture, where a zero pixel lets the click through. The
    // point is checked against the shown size and the picture's size before the pixel is read.
    return !IsHitTestDisabled() && picture != nullptr && x >= 0 && y >= 0 && x < ShownWidth() &&
           y < ShownHeight() && x < picture->width && y < picture->height && picture->PixelAt(x, y) != 0;
}

void SkillsGump::OnDoubleClick() {
    if (IsMinimised()) {
        Restore();
        return;
    }
    const std::vector<Row> rows = VisibleRows();
    if (pressedRow_ >= 0 && pressedRow_ < static_cast<int32_t>(rows.size())) {
        const Row& row = rows[static_cast<size_t>(pressedRow_)];
        // Group 0 and skill rows have no edit window, so a double click on them does nothing.
        if (row.header && row.group > 0) {
            CommitGroupRename();
            new EditGroupGump(row.group);
        }
    }
}

void SkillsGump::OnIdle() {
    // A skill dragged above or below the list scrolls it a row each pass.
    if (draggedSkill_ >= 0 && (dragPointerY_ < list_.top || dragPointerY_ > list_.bottom)) {
        // The repaint is skipped once the list has reached its end and the row no longer changes.
        const int32_t before = firstRow_;
        firstRow_ =
            std::clamp(firstRow_ + (dragPointerY_ < list_.top ? -1 : 1), 0, std::max(RowCount() - 1, 0));
        if (firstRow_ != before) {
            Rebuild(-1);
        }
    }
    // The double-click time is over with no second press. A button still held becomes a drag even
    // without movement; a released one was a single click.
    if (clickCount_ == 1 &&
        ElapsedTicks(CurrentTick(), firstClickTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        clickCount_ = 0;
        if (buttonHeld_ && !dragging_) {
            BeginDrag();
        } else if (!buttonHeld_ && !dragging_) {
            OnClick();
        }
    }
}

void SkillsGump::OnClick() {
    const std::vector<Row> rows = VisibleRows();
    if (pressedRow_ >= 0 && pressedRow_ < static_cast<int32_t>(rows.size()) &&
        rows[static_cast<size_t>(pressedRow_)].header) {
        const int32_t group = rows[static_cast<size_t>(pressedRow_)].group;
        // The first 20 pixels of a header are the arrow: with the list's left edge at 28, an x
        // below 48 opens or closes the group.
        if (press_.x < list_.left + ExpanderReach) {
            if (SkillGroups::SkillsIn(group) > 0) {
                expanded_[static_cast<size_t>(group)] = !expanded_[static_cast<size_t>(group)];
            }
        } else if (selectedGroup_ == group) {
            BeginRename();
            return;
        } else {
            // Any open rename belongs to the old selection and must be stored before the selection
            // changes.
            CommitGroupRename();
            selectedGroup_ = group;
        }
    } else {
        CommitGroupRename();
        selectedGroup_ = -1;
    }
    Rebuild(-1);
}

void SkillsGump::BeginRename() {
    const std::vector<Row> rows = VisibleRows();
    // Matches the header exactly as AllRows builds it. A header scrolled out of view is not found,
    // and no rename starts.
    const auto header = std::find(rows.begin(), rows.end(), Row{true, selectedGroup_, -1});
    if (renameEntry_ != nullptr || header == rows.end()) {
        return;
    }
    const int32_t top = list_.top + 2 + RowHeight * static_cast<int32_t>(header - rows.begin());
    // The length limit is 16, one less than a name slot, which keeps a byte for the terminating
    // zero.
    renameEntry_ =
        new InputControl(list_.left + 13, top, list_.right - list_.left, RowHeight, EntryMode::Text,
                         SkillGroups::NameSize - 1, HeaderFont, 0, true, false, false);
    renameEntry_->Link(this);
    renameEntry_->SetText(std::string(SkillGroups::Name(selectedGroup_)));
    SetKeyboardFocus(renameEntry_);
    Rebuild(-1);
}

void SkillsGump::CommitGroupRename() {
    if (renameEntry_ == nullptr) {
        return;
    }
    InputControl* entry = renameEntry_;
    // Cleared first, so a nested call returns at once and the repaint draws the name again.
    renameEntry_ = nullptr;
    if (selectedGroup_ >= 0) {
        SkillGroups::RenameGroup(selectedGroup_, entry->GetText());
    }
    entry->Close();
    selectedGroup_ = -1;
    // A window that is closing still stores the name but is not painted again.
    if (!IsClosed()) {
        Rebuild(-1);
    }
}

void SkillsGump::OnEnter() {
    CommitGroupRename();
}

void SkillsGump::OnKey(int key) {
    if (key != KeyDelete || selectedGroup_ < 0) {
        return;
    }
    // Group 0 takes in the skills of removed groups, so it cannot be removed itself.
    if (selectedGroup_ == 0) {
        OpenWaitingGump("Cannot delete this group.");
        return;
    }
    const int32_t group = selectedGroup_;
    // Counted before the removal; afterwards this number belongs to the group that moved down into
    // its place.
    const int32_t moved = SkillGroups::SkillsIn(group);
    SkillGroups::RemoveGroup(group);
    // The open flags move down as the group numbers do in RemoveGroup: when group 2 goes, the flag
    // of 3 becomes that of 2. Otherwise the wrong groups would appear open.
    for (int32_t later = group; later + 1 < MaxGroups; ++later) {
        expanded_[static_cast<size_t>(later)] = expanded_[static_cast<size_t>(later + 1)];
    }
    expanded_[MaxGroups - 1] = false;
    selectedGroup_ = -1;
    firstRow_ = std::clamp(firstRow_, 0, std::max(RowCount() - 1, 0));
    Rebuild(-1);
    if (moved > 0) {
        ShowSystemMessage(0, 3, "Skills moved to Miscellaneous.");
    }
}

void SkillsGump::OnScroll(int32_t position, int32_t total, Gump*) {
    // The entry box has a fixed place in the window and would end up over another row once the
    // list scrolls.
    CommitGroupRename();
    firstRow_ = ScaleThumb(position, total, RowCount());
    Rebuild(-1);
}

void SkillsGump::OnChildChanged(Gump* child) {
    // Only ticking a toggle clears the other; unticking one changes nothing else, and with both
    // off the plain values are shown.
    if (child == showReal_ && ShowsReal()) {
        showCaps_->SetChecked(false);
    } else if (child == showCaps_ && ShowsCaps()) {
        showReal_->SetChecked(false);
    }
    Rebuild(-1);
}

void SkillsGump::OnRButtonUp(int32_t, int32_t) {
    Close();
}
