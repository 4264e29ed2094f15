#include "core/call_hook.h"
#include "core/live_objects.h"
#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "net/builders/login_builders.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "resources/gump_art.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;
constexpr int32_t FrameArt = 2600;
constexpr int32_t EmptyRowTooltip = 100023;
constexpr int32_t FilledRowTooltip = 100022;

// A pointer left of the chosen row, in dark ink on the frame's paper: the chosen row's letters differ
// from the others' only in their colour, which alone does not find it at a glance.
class ChosenRowMark : public Gump {
  public:
    static constexpr int32_t Width = 10, Height = 13;
    // Between the frame's inside and the row, on the row's line of text.
    static constexpr int32_t Gap = 4, Drop = 2;

    ChosenRowMark() : Gump(0, 0, nullptr, 1, Width, Height) {
        SetTypeName("chosen row mark");
        SetRowStride(Width);
        Image16* picture = CreateLayerPicture(0);
        if (picture == nullptr) {
            return;
        }
        const uint16_t ink = picture->layout == PixelLayout::Rgb565 ? Convert555To565(Ink) : Ink;
        Painter painter(picture->View());
        // Each row reaches further to the right towards the middle one: a triangle pointing at the row.
        constexpr int32_t Middle = Height / 2;
        for (int32_t y = 0; y < Height; ++y) {
            const int32_t reach = 1 + std::min(y, Height - 1 - y) * (Width - 1) / Middle;
            painter.FillRect({0, y, reach, y + 1}, ink);
        }
    }

    // It only shows: the row beside it takes the clicks.
    bool HitTest(int32_t, int32_t) const override { return false; }

  private:
    static constexpr uint16_t Ink = 0x0C63;
};

Button* AddButton(Gump* parent, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
                  ButtonCallback action, int32_t tooltip) {
    auto* button = new Button(x, y, ButtonType::Push, 0, action, up, down, 0);
    button->SetHoverArt(hover);
    button->SetTooltipId(tooltip);
    button->Link(parent);
    return button;
}

void OnBack(Gump* screen) {
    ReconnectAndLogin(screen);
}

// The row the "DefaultChar" value names, when a row holds that slot; else the first.
int32_t RowOfDefaultCharacter() {
    const auto& characters = TheLoginState().characters;
    // With fewer than two rows holding a slot it is the first whatever the file says, so the file is
    // not read.
    if (std::count_if(characters.begin(), characters.end(),
                      [](const CharacterEntry& entry) { return entry.slot >= 0; }) < 2) {
        return 0;
    }
    char text[16] = {};
    if (!Preferences::ReadKeyText(PreferenceKey::DefaultChar, text, sizeof text)) {
        return 0;
    }
    char* end = nullptr;
    const long slot = std::strtol(text, &end, 10);
    if (end == text) {
        return 0;
    }
    int32_t row = 0;
    for (const CharacterEntry& entry : characters) {
        if (entry.slot < 0) {
            continue;
        }
        if (entry.slot == slot) {
            return row;
        }
        ++row;
    }
    return 0;
}

} // namespace

LoginGump::LoginGump() : Gump(0, 0, nullptr, 1, ScreenWidth, ScreenHeight) {
    AddKind(GumpKind::LoginScreen);
    SetTypeName("Login gump");
    SetArtId(1100);
    SetClosedByCloseAll(false);
    int32_t w = 0, h = 0;
    GetGumpArtSize(FrameArt, &w, &h);
    const Rect frame{160, 70, 160 + 2 * w + 320, 70 + 2 * h + 300};
    // The picture holds the frame alone: around it the screen shows the windows underneath, which a
    // larger picture would only cover with transparent pixels.
    SetPictureOrigin({frame.left, frame.top});
    if (Image16* picture = CreateLayerPicture(0, std::min(frame.right, ScreenWidth) - frame.left,
                                              std::min(frame.bottom, ScreenHeight) - frame.top)) {
        DrawNinePieceFrame(0, 0, frame.Width(), frame.Height(), FrameArt, *picture, true);
    }
    auto* title = new InputControl(InputControl::LeftUndrawn{}, w + 220, h + 60, 320, 30, EntryMode::Text, 19,
                                   2, 847, false, false, false);
    title->SetReadOnly(true);
    title->SetText("Character Selection");
    title->Link(this);
    slots_.fill(-1);
    // A row is hidden until it is given a name, and giving it the name draws it: drawn earlier, it
    // would be drawn again before anyone saw it.
    for (int32_t i = 0; i < Rows; ++i) {
        auto* row = new MaskedInputControl(InputControl::LeftUndrawn{}, w + 180, 150 + 40 * i, 280, 30,
                                           EntryMode::Text, 30, 5, 902, false, false, false);
        row->SetReadOnly(true);
        row->SetTextHues(696, 35);
        row->SetTooltipId(EmptyRowTooltip);
        row->SetVisible(false);
        row->Link(this);
        rows_[static_cast<size_t>(i)] = row;
    }
    new_ = AddButton(this, w + 180, 395, 5533, 5535, 5534, OnNewCharacter, 100025);
    AddButton(this, w + 398, 395, 5530, 5532, 5531, OnDelete, 100024);
    play_ = AddButton(this, 610, 445, 5540, 5542, 5541, OnPlay, 100027);
    back_ = AddButton(this, 586, 445, 5537, 5539, 5538, OnBack, 100026);
    AddLoginScreenButtons(this);
    mark_ = new ChosenRowMark();
    mark_->Link(this);
    selected_ = std::clamp(RowOfDefaultCharacter(), 0, Rows - 1);
    rows_[static_cast<size_t>(selected_)]->SetHighlighted(true);
    PlaceMark();
    SetKeyboardFocus(this);
}

int32_t LoginGump::SlotOfRow(int32_t row) const {
    return row >= 0 && row < Rows ? slots_[static_cast<size_t>(row)] : -1;
}

std::string LoginGump::RowName(int32_t row) const {
    if (row < 0 || row >= count_) {
        return {};
    }
    return rows_[static_cast<size_t>(row)]->GetText();
}

void LoginGump::SetSlotName(const char* name, int32_t slot) {
    if (name == nullptr || *name == '\0' || count_ >= std::min(Rows, AccountFeatures::CharacterSlots())) {
        return;
    }
    MaskedInputControl* row = rows_[static_cast<size_t>(count_)];
    // Setting the text draws the row.
    row->SetText(name);
    row->SetVisible(true);
    row->SetTooltipId(FilledRowTooltip);
    if (row->IsFocused()) {
        row->OnKey(KeyEnd);
    }
    slots_[static_cast<size_t>(count_)] = slot;
    ++count_;
    if (count_ >= AccountFeatures::CharacterSlots()) {
        new_->SetVisible(false);
    }
    PlaceMark();
}

int32_t LoginGump::RemoveSlotName(int32_t slot) {
    const auto found = std::find(slots_.begin(), slots_.begin() + count_, slot);
    if (found == slots_.begin() + count_) {
        return count_;
    }
    for (auto row = static_cast<int32_t>(found - slots_.begin()); row + 1 < count_; ++row) {
        MaskedInputControl* target = rows_[static_cast<size_t>(row)];
        target->SetText(rows_[static_cast<size_t>(row + 1)]->GetText());
        target->SetTooltipId(EmptyRowTooltip);
        slots_[static_cast<size_t>(row)] = slots_[static_cast<size_t>(row + 1)];
    }
    MaskedInputControl* last = rows_[static_cast<size_t>(count_ - 1)];
    last->SetText("");
    last->SetVisible(false);
    slots_[static_cast<size_t>(count_ - 1)] = -1;
    --count_;
    if (count_ < AccountFeatures::CharacterSlots()) {
        new_->SetVisible(true);
    }
    // The chosen character went from the bottom of the list: the one above it is chosen instead,
    // so that Enter and Delete still have one to act on.
    if (selected_ == count_ && count_ > 0) {
        SelectRow(count_ - 1);
    }
    PlaceMark();
    return count_;
}

void LoginGump::SelectRow(int32_t row) {
    if (row < 0 || row >= Rows || row == selected_) {
        return;
    }
    rows_[static_cast<size_t>(selected_)]->SetHighlighted(false);
    rows_[static_cast<size_t>(selected_)]->Redraw();
    selected_ = row;
    rows_[static_cast<size_t>(selected_)]->SetHighlighted(true);
    rows_[static_cast<size_t>(selected_)]->Redraw();
    PlaceMark();
}

void LoginGump::PlaceMark() {
    const MaskedInputControl* row = rows_[static_cast<size_t>(selected_)];
    mark_->SetBounds(row->Left() - ChosenRowMark::Gap - ChosenRowMark::Width,
                     row->Top() + ChosenRowMark::Drop, ChosenRowMark::Width, ChosenRowMark::Height);
    // An empty row hides its name: no character stands there to point at.
    mark_->SetVisible(selected_ < count_);
}

void LoginGump::ShowAgain(const Gump& leaving) {
    SetVisible(true);
    // The leaving window took the keys, or a click on it did (a click on a window clears them); unless
    // another window holds them now, they come back here.
    const Gump* focus = KeyboardFocusGump();
    if (focus == nullptr || focus == &leaving || focus->Parent() == &leaving || focus == this) {
        SetKeyboardFocus(this);
    }
}

int32_t LoginGump::RowOf(const Gump* child) const {
    const auto found = std::find(rows_.begin(), rows_.end(), child);
    return found == rows_.end() ? -1 : static_cast<int32_t>(found - rows_.begin());
}

void LoginGump::OnChildClicked(Gump* child) {
    SelectRow(RowOf(child));
}

void LoginGump::OnChildDoubleClicked(Gump* child) {
    const int32_t row = RowOf(child);
    if (row < 0) {
        return;
    }
    SelectRow(row);
    if (row >= count_) {
        OnNewCharacter(this);
        return;
    }
    OnPlay(this);
}

void LoginGump::OnKey(int key) {
    if (key == KeyEnter) {
        OnEnter();
    } else if (key == KeyEscape) {
        OnEscape();
    } else if ((key == KeyUp || key == KeyDown) && count_ > 0) {
        // The arrows walk the filled rows only; from an empty row chosen by a click they come back to
        // the last character.
        const int32_t step = key == KeyUp ? -1 : 1;
        SelectRow(std::clamp(std::min(selected_, count_) + step, 0, count_ - 1));
    }
}

void LoginGump::OnEnter() {
    OnPlay(this);
}

void LoginGump::OnEscape() {
    OnEscape(this);
}

void LoginGump::OnNewCharacter(Gump* screenGump) {
    auto* screen = static_cast<LoginGump*>(screenGump);
    const int32_t count = screen != nullptr ? screen->count_ : 0;
    if (count >= AccountFeatures::CharacterSlots()) {
        ShowOwnedBox("You already have the maximum number of characters.", nullptr);
        return;
    }
    if (screen != nullptr) {
        screen->SetVisible(false);
    }
    OpenProfessionPage();
}

void LoginGump::OnPlay(Gump* screenGump) {
    auto* screen = static_cast<LoginGump*>(screenGump);
    if (screen == nullptr) {
        return;
    }
    const int32_t row = screen->selected_;
    if (row >= screen->count_) {
        ShowOwnedBox("No character to login with.", screen);
        return;
    }
    screen->SetVisible(false);
    const int32_t slot = screen->SlotOfRow(row);
    const auto& characters = TheLoginState().characters;
    const auto entry =
        std::find_if(characters.begin(), characters.end(),
                     [slot](const CharacterEntry& character) { return character.slot == slot; });
    if (entry != characters.end() && entry->password[0] != '\0') {
        auto* dialog = new PlayCharGump(entry->name);
        dialog->Link(nullptr);
        return;
    }
    PlayRow(*screen, row);
}

void LoginGump::OnDelete(Gump* screenGump) {
    auto* screen = static_cast<LoginGump*>(screenGump);
    if (screen == nullptr) {
        return;
    }
    if (screen->selected_ >= screen->count_) {
        ShowOwnedBox("No character to delete.", screen);
        return;
    }
    screen->SetVisible(false);
    auto* dialog = new DeleteCharGump(screen->RowName(screen->selected_).c_str());
    dialog->Link(nullptr);
}

void LoginGump::OnEscape(Gump* screen) {
    if (screen != nullptr) {
        screen->Close();
    }
    if (GameConnection* main = TheMainConnection(); main != nullptr && IsMainConnectionOpen()) {
        PacketWriter notice(5);
        BuildDisconnectNoticePacket(notice);
        main->QueuePacket(notice.Finish());
        main->FlushAll();
    }
    OpenMainMenu();
    TheNetworkState().LoginFlowActive = false;
    TheNetworkState().GameServerJoined = false;
    CloseMainConnection();
    CallHook(&ApplicationRequests::setWindowTitle, nullptr);
}
