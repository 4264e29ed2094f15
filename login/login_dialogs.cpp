/*
 * Shows the two questions asked over the character screen: whether to play the selected character
 * and whether to delete it. Each dialog paints its text once in the constructor, and its buttons
 * and the Enter key end in the same static handler. The handlers ask the character screen for the
 * selected row at that moment instead of keeping it, so they first check that the screen still
 * exists. Closing either dialog brings the character screen back through OnClosing, which the
 * handlers must undo when they go on.
 */
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "net/builders/login_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/html_view.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/window_list_state.h"
#include "view/world_view_services.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t TextHue = 902;

// The art numbers come in the order up, down, hover. The button's constructor takes just the first
// two, so the hover art is set separately.
Button* AddButton(Gump* parent, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
                  ButtonCallback action) {
    auto* button = new Button(x, y, ButtonType::Push, 0, action, up, down, 0);
    button->SetHoverArt(hover);
    button->Link(parent);
    return button;
}

// Has the shape of a button callback, so it serves directly as the cancel action. The null test
// also covers handlers that pass their dialog on unchecked.
void CloseDialog(Gump* dialog) {
    if (dialog != nullptr) {
        dialog->Close();
    }
}

void ShowCharacterScreen(const Gump& closing) {
    if (LoginGump* screen = TheLoginWindows().characterScreen.Get()) {
        screen->ShowAgain(closing);
    }
}

} // namespace

PlayCharGump::PlayCharGump(const char* name) : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::LoginScreen);
    int32_t width = 0, height = 0;
    GetGumpArtSize(1140, &width, &height);
    SetTypeName("PlayChar gump");
    SetBounds(121, 102, width, height);
    SetRowStride(width);
    // Without a picture the dialog just lacks its painted text; the field and the buttons below
    // are still made.
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, 1140, 0, 0);
        AsciiFont::DrawText(painter, 60, 125, 2, TextHue, "Password");
        const std::string question = std::string("Play as ") + (name != nullptr ? name : "") + "?";
        // The text starts at 60, so taking 120 off the width leaves the same margin on the right.
        AsciiFont::DrawTextWrapped(painter, 60, 50, 2, TextHue, question.c_str(), width - 120, 0, false);
    }
    password_ = new MaskedInputControl(60, 130, 210, 30, EntryMode::Text, 30, 1, TextHue, true, false, false);
    password_->SetPassword(true);
    password_->SetHighlighted(true);
    password_->Link(this);
    SetKeyboardFocus(password_);
    AddButton(this, 117, 190, 1147, 1148, 1149, OnPlay);
    AddButton(this, 204, 190, 1144, 1145, 1146, CloseDialog);
}

void PlayCharGump::OnClosing() {
    // The typed character password is never sent; it leaves no copy behind.
    if (password_ != nullptr) {
        password_->SetText(std::string(static_cast<size_t>(password_->Maximum()), ' '));
        password_->SetText("");
    }
    ShowCharacterScreen(*this);
}

void PlayCharGump::OnPlay(Gump* dialog) {
    LoginGump* screen = TheLoginWindows().characterScreen.Get();
    if (screen == nullptr || dialog == nullptr) {
        CloseDialog(dialog);
        return;
    }
    const int32_t row = screen->SelectedRow();
    // Covers an empty list as well: row 0 with a count of 0 ends here. The box takes the dialog as
    // its owner and hides it.
    if (row >= screen->GetCharacterCount()) {
        ShowOwnedBox("No character to login with.", dialog);
        return;
    }
    dialog->Close();
    // Has to follow the close, because closing the dialog shows the character screen again.
    screen->SetVisible(false);
    PlayRow(*screen, row);
}

void PlayCharGump::OnRButtonUp(int32_t, int32_t) {
    Close();
}

void PlayCharGump::OnEnter() {
    OnPlay(this);
}

void PlayCharGump::OnEscape() {
    Close();
}

DeleteCharGump::DeleteCharGump(const char* name) : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::LoginScreen);
    int32_t w = 0, h = 0;
    GetGumpArtSize(2600, &w, &h);
    const int32_t width = 2 * w + 268;
    const int32_t height = 2 * h + 124;
    SetTypeName("DeleteChar gump");
    // Centres the dialog on the point 320, 240. If the frame art measured 20 by 20, the dialog
    // would be 308 by 164 and start at 166, 158.
    SetBounds(320 - width / 2, 240 - height / 2, width, height);
    SetRowStride(width);
    if (Image16* picture = CreateLayerPicture(0)) {
        DrawFrameOverSurface(2600, *picture, true);
        Painter painter(picture->View());
        const std::string question = std::string("Permanently delete ") + (name != nullptr ? name : "") + "?";
        AsciiFont::DrawTextWrapped(painter, 60, 50, 2, TextHue, question.c_str(), width - 120, 0, true);
    }
    int32_t bw = 0, bh = 0;
    GetGumpArtSize(1150, &bw, &bh);
    // The two buttons and a gap of two button widths make a group four widths wide, centred. For a
    // dialog of 308 and buttons of 60 they start at 34 and 214, leaving 34 free on either side.
    const int32_t offset = (width - 4 * bw) / 2;
    AddButton(this, offset, height - 2 * bh, 1153, 1155, 1154, OnConfirm);
    AddButton(this, offset + 3 * bw, height - 2 * bh, 1150, 1152, 1151, CloseDialog);
    // There is no input field to take the keys, so the dialog holds the focus itself and OnKey
    // passes Enter and Escape on.
    SetKeyboardFocus(this);
}

void DeleteCharGump::OnClosing() {
    ShowCharacterScreen(*this);
}

void DeleteCharGump::OnConfirm(Gump* dialog) {
    LoginGump* screen = TheLoginWindows().characterScreen.Get();
    // The 0 is just a filler for a missing screen; the next test checks the pointer before it
    // looks at the row.
    const int32_t row = screen != nullptr ? screen->SelectedRow() : 0;
    if (screen == nullptr || row >= screen->GetCharacterCount()) {
        CloseDialog(dialog);
        ShowOwnedBox("No character to delete.", nullptr);
        return;
    }
    const int32_t slot = screen->SlotOfRow(row);
    CloseLoginWindow(TheLoginWindows().messageBox);
    CloseDialog(dialog);
    // Closing the dialog has just shown the character screen again, so making it the owner of the
    // box hides it while the request is under way.
    ShowOwnedBox("Deleting character... ", screen);
    PacketWriter request(39);
    BuildDeleteCharacterPacket(request, "", static_cast<uint32_t>(slot));
    SendPacket(request);
}

void DeleteCharGump::OnRButtonUp(int32_t, int32_t) {
    Close();
}

void DeleteCharGump::OnKey(int key) {
    if (key == KeyEnter) {
        OnEnter();
    } else if (key == KeyEscape) {
        OnEscape();
    }
}

// Enter confirms the deletion exactly as the button does, without a further question.
void DeleteCharGump::OnEnter() {
    OnConfirm(this);
}

void DeleteCharGump::OnEscape() {
    Close();
}
