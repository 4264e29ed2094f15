/*
 * Builds a bar of buttons whose callbacks either open a window directly or send the server a
 * request. The constructor draws an expanded and a collapsed picture once; ShowForm then chooses
 * the layer and the buttons' visibility from the toggle. Each bar enters itself in the window list
 * and its last button in shared state, and OnClosing takes back whichever of the two still belongs
 * to it.
 */
#include "windows/desktop/menu_bar_gump.h"

#include "chat/chat_gump.h"
#include "chat/chat_services.h"
#include "core/hook_tables.h"
#include "net/account_session.h"
#include "net/builders/action_builders.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_ids.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"
#include "ui/window_list_state.h"
#include "windows/desktop/game_window_services.h"
#include "windows/desktop/window_openers.h"
#include "windows/help/context_help_gump.h"
#include "world/game_session.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/world_model.h"

namespace {

constexpr uint32_t PaperdollRequestBit = 0x80000000u;
constexpr uint16_t GuildCommand = 40;
constexpr int32_t BackpackLayer = 21;
constexpr uint8_t SkillsRequest = 5;
constexpr int32_t ToggleUncheckedArt = 5537;
constexpr int32_t ToggleCheckedArt = 5540;
constexpr int32_t ToggleFont = 1;
constexpr int32_t ToggleHue = 902;

// The help button of the menu bar made last; a fresh process state has none.
struct MenuBarState {
    TextButton* helpButton = nullptr;
};

// Returns a reference, so the constructor and OnClosing can set or clear the stored pointer
// through it.
TextButton*& HelpButtonOfLastBar() {
    return ContextObject<MenuBarState>().helpButton;
}

void OpenRadar(Gump*) {
    OpenGumpById(nullptr, RadarSmallGumpId);
}

void OpenPaperdollFromBar(Gump*) {
    OpenOwnPaperdoll();
}

void OpenBackpack(Gump*) {
    const PlayerMobile* player = ThePlayer();
    // Nothing is sent while there is no player or the backpack layer is empty.
    if (player == nullptr || player->layers[BackpackLayer] == nullptr) {
        return;
    }
    PacketWriter packet(5);
    BuildUseObjectPacket(packet, player->layers[BackpackLayer]->Serial());
    SendPacket(packet);
}

void OpenJournal(Gump*) {
    OpenGumpById(nullptr, JournalGumpId);
}

// No window opens here: the request goes out and the skills window is only marked as pending.
void RequestSkills(Gump*) {
    PacketWriter packet(10);
    BuildStatusRequestPacket(packet, SkillsRequest, ThePlayerSession().PlayerSerial);
    SendPacket(packet);
    SetSkillsWindowPendingOpen(1);
}

// A chat window already in the list is raised; the server is asked only when there is none.
void OpenChat(Gump*) {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (gump->Is(ChatGump::kKind)) {
            gump->BringToFront(false);
            return;
        }
    }
    SendOpenChatRequest();
}

void SendHelpRequestFromBar(Gump*) {
    SendHelpRequest();
}

void OpenContextHelp(Gump*) {
    if (ContextHelpGump* help = ContextHelpGump::Current()) {
        help->ClampToScreen();
        help->BringToFront(false);
        return;
    }
    CreateContextHelpGump();
}

// One row of the button table: wide picks the art and the step to the next button, and a cliloc of
// 0 selects the fixed label instead of a numbered one.
struct BarButton {
    bool wide;
    int32_t cliloc;
    ButtonCallback action;
};

// Rows run from left to right on the bar. The context-help row has to stay last, because the
// constructor takes buttons_.back() as the help button. A row left out would be filled with zeros
// and so have a null action.
constexpr std::array<BarButton, MenuBarGump::ButtonCount> BarButtons{{
    {false, 3000430, OpenRadar},
    {true, 3001020, OpenPaperdollFromBar},
    {true, 3000431, OpenBackpack},
    {true, 3000129, OpenJournal},
    {false, 3000130, RequestSkills},
    {false, 3000131, OpenChat},
    {false, 3000134, SendHelpRequestFromBar},
    {false, 0, OpenContextHelp},
}};

} // namespace

// The request is a use-object packet with the top bit set in the player's serial: 0x00001234 goes
// out as 0x80001234.
void OpenOwnPaperdoll() {
    PacketWriter packet(5);
    BuildUseObjectPacket(packet, ThePlayerSession().PlayerSerial | PaperdollRequestBit);
    SendPacket(packet);
}

void RequestGuildWindow() {
    const std::array<EncodedArgument, 2> arguments{
        EncodedArgument{EncodedArgument::Number, 0xFFFFFFFFu, {}, 0, 0, 0},
        EncodedArgument{EncodedArgument::Number, 0xFFFFFFFFu, {}, 0, 0, 0},
    };
    PacketWriter packet;
    BuildEncodedCommandPacket(packet, ThePlayerSession().PlayerSerial, GuildCommand, arguments);
    SendPacket(packet);
}

MenuBarGump::MenuBarGump() : Gump(0, 0, nullptr, 2, Width, Height) {
    SetTypeName("menubar");
    // Layer 0 is the expanded form and layer 1 the collapsed one, the numbers ShowForm relies on.
    // A layer whose picture cannot be made is left without a frame.
    if (Image16* expanded = CreateLayerPicture(0)) {
        DrawFrameOverSurface(FrameArt, *expanded, true);
    }
    // The collapsed form shares the rows of the expanded one; only its first columns are framed.
    if (Image16* collapsed = CreateLayerPicture(1)) {
        DrawNinePieceFrame(0, 0, CollapsedWidth, Height, FrameArt, *collapsed, true);
    }
    toggle_ =
        new ToggleControl(5, 3, ToggleUncheckedArt, ToggleCheckedArt, ToggleFont, ToggleHue, "", true, 0, 0);
    toggle_->Link(this);
    int32_t narrow = 0, wide = 0, height = 0;
    GetGumpArtSize(NarrowArt, &narrow, &height);
    GetGumpArtSize(WideArt, &wide, &height);
    // The buttons start at x 30, where the collapsed form ends, and each moves x on by the width
    // of its art. If the narrow art were 60 wide, the second button would start at 90.
    int32_t x = CollapsedWidth;
    for (size_t i = 0; i < ButtonCount; ++i) {
        const BarButton& kind = BarButtons[i];
        const int32_t art = kind.wide ? WideArt : NarrowArt;
        auto* button = new TextButton(x, 1, ButtonType::Push, 0, kind.action, art, art, 0);
        button->SetHoverArt(art);
        if (kind.cliloc != 0) {
            button->SetLabelCliloc(kind.cliloc);
        } else {
            button->SetLabel(u"< ? >");
        }
        button->Link(this);
        buttons_[i] = button;
        x += kind.wide ? wide : narrow;
    }
    // A newer bar replaces the older one in both places, which is why OnClosing compares before it
    // clears.
    HelpButtonOfLastBar() = buttons_.back();
    TheWindowList().TheMenuBarGump = this;
}

TextButton* MenuBarGump::HelpButton() {
    return HelpButtonOfLastBar();
}

// Covers a bar that is deleted without being closed. After a normal close the second call finds
// neither entry pointing here and changes nothing.
MenuBarGump::~MenuBarGump() {
    OnClosing();
}

void MenuBarGump::OnClosing() {
    if (HelpButtonOfLastBar() == buttons_.back()) {
        HelpButtonOfLastBar() = nullptr;
    }
    if (TheWindowList().TheMenuBarGump.Get() == this) {
        TheWindowList().TheMenuBarGump.Reset();
    }
}

// Reads toggle_ without a null check, so it may be called only once the constructor has made the
// toggle.
bool MenuBarGump::IsExpanded() const {
    return toggle_->IsChecked();
}

void MenuBarGump::ShowForm() {
    const bool expanded = IsExpanded();
    SetCurrentLayer(expanded ? 0 : 1);
    for (TextButton* button : buttons_) {
        button->SetVisible(expanded);
    }
}

void MenuBarGump::OnChildChanged(Gump* child) {
    if (child == toggle_) {
        ShowForm();
    }
}

void MenuBarGump::Draw(Painter& painter) {
    // Outside the game (the login screens) the bar stays hidden.
    SetVisible(TheGameSession().Active());
    // The constructor chooses no form, so this sets the layer and the buttons before the bar is
    // first painted.
    ShowForm();
    Gump::Draw(painter);
}

void MenuBarGump::OnLButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void MenuBarGump::OnRButtonUp(int32_t, int32_t) {
    // The mouse is let go before closing, so the capture does not stay with a closed bar.
    ReleaseMouseCapture(this);
    Close();
}
