/*
 * Builds the dialog that renames or deletes one skill group, centred on the screen and with the
 * keyboard in its name entry. Buttons, Enter and Escape all end in Rename, Delete or Close. The
 * first two change SkillGroups, then redraw the skills window if it is open, then close the
 * dialog.
 */
#include "windows/character/edit_group_gump.h"

#include "platform/display.h"
#include "resources/ascii_font.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "windows/character/skill_groups.h"
#include "windows/character/skills_gump.h"

#include <string>

namespace {

constexpr int32_t FrameArt = 5100;
constexpr int32_t EntryArt = 5210;
constexpr int32_t RenameUpArt = 5050;
constexpr int32_t RenameDownArt = 5051;
constexpr int32_t OtherUpArt = 5052;
constexpr int32_t OtherDownArt = 5053;
constexpr int32_t LabelFont = 1;
constexpr int32_t LabelHue = 902;
constexpr int32_t EntryWidth = 160;

void RedrawSkillsWindow() {
    if (SkillsGump* window = TheSkillsGump()) {
        window->Rebuild(-1);
    }
}

// Buttons hand their callback the parent as a plain Gump, so the cast finds the dialog again; any
// other parent is ignored.
void RenamePressed(Gump* parent) {
    if (auto* dialog = dynamic_cast<EditGroupGump*>(parent)) {
        dialog->Rename();
    }
}

void DeletePressed(Gump* parent) {
    if (auto* dialog = dynamic_cast<EditGroupGump*>(parent)) {
        dialog->Delete();
    }
}

void CancelPressed(Gump* parent) {
    parent->Close();
}

} // namespace

EditGroupGump::EditGroupGump(int32_t group)
    : Gump(0, 0, nullptr, 1, DialogWidth, DialogHeight), group_(group) {
    SetTypeName("EditGroup gump");
    const Size screen = platform::TheDisplay().ClientSize();
    // On a screen of 800 by 600 the dialog lands at 300, 240.
    SetBounds((screen.width - DialogWidth) / 2, (screen.height - DialogHeight) / 2, DialogWidth,
              DialogHeight);
    SetRowStride(DialogWidth);
    // Without a picture the frame and labels are left out, but the entry and buttons below are
    // still made.
    if (Image16* picture = CreateLayerPicture(0)) {
        DrawFrameOverSurface(FrameArt, *picture, true);
        Painter painter(picture->View());
        AsciiFont::DrawText(painter, 20, 20, LabelFont, LabelHue, "Group Name:");
        AsciiFont::DrawText(painter, 16, 70, LabelFont, LabelHue, "Rename");
        AsciiFont::DrawText(painter, 84, 70, LabelFont, LabelHue, "Delete");
        AsciiFont::DrawText(painter, 140, 70, LabelFont, LabelHue, "Cancel");
    }
    entry_ = new InputControl(20, 28, EntryArt, EntryArt, EntryMode::Text, MaxNameLength, LabelFont, LabelHue,
                              true, false, EntryWidth);
    entry_->Link(this);
    entry_->SetText(std::string(SkillGroups::Name(group)));
    (new Button(20, 80, ButtonType::Push, 0, RenamePressed, RenameUpArt, RenameDownArt, 0))->Link(this);
    (new Button(84, 80, ButtonType::Push, 0, DeletePressed, OtherUpArt, OtherDownArt, 0))->Link(this);
    (new Button(144, 80, ButtonType::Push, 0, CancelPressed, OtherUpArt, OtherDownArt, 0))->Link(this);
    // The dialog joins the window list once its children are in place, and only then does the
    // entry take the keyboard.
    Link(nullptr);
    SetKeyboardFocus(entry_);
}

// The group changes before the redraw, so the skills window shows the new name. Close comes last
// because the entry's text is read from this dialog.
void EditGroupGump::Rename() {
    SkillGroups::RenameGroup(group_, entry_->GetText());
    RedrawSkillsWindow();
    Close();
}

void EditGroupGump::Delete() {
    SkillGroups::RemoveGroup(group_);
    RedrawSkillsWindow();
    Close();
}

void EditGroupGump::OnEnter() {
    Rename();
}

void EditGroupGump::OnEscape() {
    Close();
}

void EditGroupGump::OnKey(int key) {
    if (key == KeyEnter) {
        Rename();
    } else if (key == KeyEscape) {
        Close();
    }
}

void EditGroupGump::OnLButtonDown(int32_t x, int32_t y) {
    press_ = {x, y};
}

// The press point is not updated: points are taken relative to the window, so each move brings the
// pressed spot back under the pointer. A press at 10, 10 dragged to 15, 12 moves the dialog by 5,
// 2.
void EditGroupGump::OnMouseDrag(int32_t x, int32_t y) {
    MoveBy(x - press_.x, y - press_.y, true);
}
