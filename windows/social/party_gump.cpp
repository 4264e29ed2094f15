/*
 * Builds and runs two windows: the party manifest with its row buttons, and the scrolling party
 * chat. The manifest paints into two picture layers, a fixed one for frame and rows and a changing
 * one for state-dependent captions, and reads the shared party state afresh at each paint. Button
 * presses arrive as command numbers in OnCommand, which checks the roster before sending requests
 * or filling the speech entry. Each window registers itself in a shared slot on construction and
 * clears it on closing, so the free functions at the end can find, raise or update the open one.
 */
#include "windows/social/party_gump.h"

#include "windows/desktop/remembered_windows.h"

#include "chat/chat_services.h"
#include "display/display_geometry.h"
#include "display/system_lines.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "settings/speech_settings.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/mouse_capture.h"
#include "ui/panel_border.h"
#include "ui/panel_scroll_bar.h"
#include "ui/resize_gump.h"
#include "ui/text_list_panel.h"
#include "ui/toggle_control.h"
#include "ui/window_list_state.h"
#include "windows/desktop/window_openers.h"
#include "windows/server/extended_command_windows.h"
#include "world/party_requests.h"
#include "world/party_roster.h"
#include "world/player_session.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int32_t FrameArt = 2600;
constexpr int32_t PlateArt = 1141;
constexpr int32_t RowTop = 50;
// Ten rows from 50 in steps of 25 put the last one at 50 + 9 * 25 = 275, above the message button
// at 310.
constexpr int32_t RowStep = 25;
constexpr int32_t PartySpeechMode = 11;
constexpr uint16_t MessageHue = 0;
constexpr uint16_t MessageFont = 3;
constexpr size_t ShownNameLength = 30;
constexpr int32_t HorizontalEdgeArt = 2700;
constexpr int32_t VerticalEdgeArt = 2701;
constexpr int32_t ScrollButtonArt = 252;
constexpr int32_t ResizeArt = 2703;
// A nearly black background the list fills its surface with.
constexpr int32_t ChatBackground = 1;

constexpr char NoOneThere[] = "There is no one in that party slot.";
constexpr char NotLeader[] = "You are not the party leader. You shouldn't have this button.";
constexpr char NotInParty[] = "You are not in a party.";

// Art that cannot be measured counts as 0 wide, so layout sums still work without it.
int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    return GetGumpArtSize(art, &width, &height) ? width : 0;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    return GetGumpArtSize(art, &width, &height) ? height : 0;
}

bool PlayerInParty() {
    return PartyRoster::Contains(ThePlayerSession().PlayerSerial);
}

// The packet handlers also set leaderFlag to 1 when the roster is empty, so a player in no party
// may manage and can invite a first member.
bool MayManage() {
    return TheParty().leaderFlag != 0;
}

void SystemLine(const char* text) {
    ShowSystemMessage(MessageHue, MessageFont, text);
}

void DispatchButtonCommand(Gump* window) {
    window->OnCommand(window->buttonValue);
}

// Takes y as the top of the text and adds the measured baseline, because DrawText is given the
// baseline position.
void DrawCaption(Painter& painter, int32_t x, int32_t y, int32_t font, const char* text) {
    int32_t baseline = 0;
    AsciiFont::MeasureText(font, text, nullptr, nullptr, &baseline);
    AsciiFont::DrawText(painter, x, y + baseline, font, PartyGump::CaptionHue, text);
}

int32_t CaptionWidth(int32_t font, const char* text) {
    int32_t width = 0;
    AsciiFont::MeasureText(font, text, &width, nullptr, nullptr);
    return width;
}

// Limits growth to the space between the window's top left corner and the far edges of the game
// area. With an area 800 wide at offset 0 and the window at 100, the maximum width is 700. The
// floor of 1 keeps the limits positive for a window beyond the edge.
void BeginFreeResize(Gump* window) {
    const int32_t maximumWidth = std::max(
        TheDisplayGeometry().GameAreaOffset.x + TheDisplayGeometry().GameAreaSize.width - window->Left(), 1);
    const int32_t maximumHeight = std::max(
        TheDisplayGeometry().GameAreaOffset.y + TheDisplayGeometry().GameAreaSize.height - window->Top(), 1);
    auto* handle = new ResizeGump(window->Left(), window->Top(), window->Width(), window->Height(),
                                  PartyChatGump::MinimumWidth, PartyChatGump::MinimumHeight, maximumWidth,
                                  maximumHeight, window, 0, window->Width(), window->Height());
    handle->Link(nullptr);
}

} // namespace

PartyGump::PartyGump() : Gump(0, 0, nullptr, 2, 0, 0) {
    AddKind(GumpKind::PartyGump);
    SetTypeName("PartyGump");
    // The former window is closed before this one takes the slot. Once the slot is overwritten,
    // Open() could no longer find the old window to close it.
    if (PartyGump* former = Open(); former != nullptr && former != this) {
        former->Close();
    }
    TheRememberedWindows().party = this;
    const int32_t width = ArtWidth(202) + ArtWidth(203) + 455;
    SetRowStride(std::max(width, FrameWidth));
    SetBounds((TheDisplayGeometry().GameAreaSize.width - width) / 2,
              (TheDisplayGeometry().GameAreaSize.height - WindowHeight) / 2, width, WindowHeight);
    CreateLayerPicture(0);
    CreateLayerPicture(1);

    // The Kick and Add buttons exist only while the player may manage. Later changes of leadership
    // go through ShowPartyLeaderControls, which adds or removes them.
    const bool manage = MayManage();
    for (size_t row = 0; row < kick_.size(); ++row) {
        const int32_t y = RowTop + RowStep * static_cast<int32_t>(row);
        if (manage) {
            kick_[row] = AddButton(80, y, 4017, 4019, 4018, KickCommand + static_cast<int32_t>(row));
        }
        AddButton(35, y, 4029, 4031, 4030, TellCommand + static_cast<int32_t>(row));
    }
    AddButton(70, 310, 4029, 4031, 4030, MessageCommand);
    loot_ = new ToggleControl(70, 335, 4002, 4009, 2, CaptionHue, "", TheParty().lootFlag == 1, 0, 0);
    loot_->Link(this);
    AddButton(70, 360, 4014, 4016, 4015, LeaveCommand);
    if (manage) {
        addMember_ = AddButton(70, 385, 4008, 4010, 4009, AddMemberCommand);
    }
    // 225 is half of FrameWidth, so subtracting half the art's width centres the button on the
    // frame.
    AddButton(225 - ArtWidth(249) / 2, 430, 249, 248, 247, CloseCommand);
    Link(nullptr);
    // The frame must come first: it clears the fixed layer, on which Paint then puts the rows and
    // captions.
    DrawFrame();
    Paint();
}

PartyGump::~PartyGump() {
    OnClosing();
}

PartyGump* PartyGump::Open() {
    return TheRememberedWindows().party.Get();
}

// Clears the slot only if it still names this window, so a replaced window cannot wipe out its
// successor's entry. This also makes the destructor's repeated call harmless.
void PartyGump::OnClosing() {
    if (Open() == this) {
        TheRememberedWindows().party.Reset();
    }
}

// The id given here is the command OnCommand later receives through DispatchButtonCommand, so it
// must lie in one of the ranges OnCommand tests.
Button* PartyGump::AddButton(int32_t x, int32_t y, int32_t art, int32_t pressedArt, int32_t hoverArt,
                             int32_t command) {
    auto* button = new Button(x, y, ButtonType::Push, 0, DispatchButtonCommand, art, pressedArt, 0);
    button->SetHoverArt(hoverArt);
    button->SetId(command, true);
    button->Link(this);
    return button;
}

// Fills only the empty places in kick_, so a repeated call adds no second button to a row.
// MayManage reads leaderFlag, which therefore has to be updated before this call.
void PartyGump::CreateKickButtons() {
    if (!MayManage()) {
        return;
    }
    for (size_t row = 0; row < kick_.size(); ++row) {
        if (kick_[row] == nullptr) {
            kick_[row] = AddButton(80, RowTop + RowStep * static_cast<int32_t>(row), 4017, 4019, 4018,
                                   KickCommand + static_cast<int32_t>(row));
        }
    }
}

void PartyGump::CreateAddMemberButton() {
    if (MayManage() && addMember_ == nullptr) {
        addMember_ = AddButton(70, 385, 4008, 4010, 4009, AddMemberCommand);
    }
}

// Resetting each pointer after Close matters twice over: no closed button stays reachable, and
// CreateKickButtons recognises the row as free again.
void PartyGump::DestroyRowWidgets() {
    for (Button*& kick : kick_) {
        if (kick != nullptr) {
            kick->Close();
            kick = nullptr;
        }
    }
}

void PartyGump::DestroyAddMemberButton() {
    if (addMember_ != nullptr) {
        addMember_->Close();
        addMember_ = nullptr;
    }
}

// Wipes the whole fixed layer, rows and captions included, so they are missing until the next
// Paint. Pixels left at 0 are also the ones HitTest treats as outside the window.
void PartyGump::DrawFrame() {
    if (Image16* picture = LayerPicture(0)) {
        std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
        DrawNinePieceFrame(0, 0, FrameWidth, WindowHeight, FrameArt, *picture, true);
    }
}

void PartyGump::PaintRows(Image16& picture) {
    Painter painter(picture.View());
    int32_t plateWidth = 0, plateHeight = 0;
    GetGumpArtSize(PlateArt, &plateWidth, &plateHeight);
    // The shift of 45 moves the plates right of centre, clear of the Tell and Kick buttons at 35
    // and 80. A plate 200 wide would start at (450 - 200) / 2 + 45 = 170.
    const int32_t plateX = (FrameWidth - plateWidth) / 2 + 45;
    for (size_t row = 0; row < PartyState::Slots; ++row) {
        const int32_t y = RowTop + RowStep * static_cast<int32_t>(row);
        // Redrawing the plate covers the previous name, since Paint does not clear this layer.
        DrawGumpArt(painter, Blit_CopyKeyed, PlateArt, plateX, y);
        const std::string name(TheParty().members[row].Name().substr(0, ShownNameLength));
        // The longest label is "[10] " with 30 characters of name and the terminator, 36 bytes in
        // all, so 48 is enough. Raising ShownNameLength means checking this size again.
        char label[48];
        std::snprintf(label, sizeof label, "[%d] %s", static_cast<int>(row) + 1, name.c_str());
        int32_t textWidth = 0, textHeight = 0, baseline = 0;
        AsciiFont::MeasureText(2, label, &textWidth, &textHeight, &baseline);
        AsciiFont::DrawText(painter, plateX + (plateWidth - textWidth) / 2,
                            y + (plateHeight - textHeight) / 2 + baseline, 2, CaptionHue, label);
    }
}

void PartyGump::Paint() {
    Image16* fixed = LayerPicture(0);
    Image16* changing = LayerPicture(1);
    if (fixed == nullptr || changing == nullptr) {
        return;
    }
    PaintRows(*fixed);
    // The lower buttons start at x 70, so this leaves a gap of 10 pixels after one as wide as art
    // 4008.
    const int32_t captionX = ArtWidth(4008) + 80;
    {
        Painter painter(fixed->View());
        DrawCaption(painter, (FrameWidth - CaptionWidth(2, "Party Manifest")) / 2, 20, 2, "Party Manifest");
        DrawCaption(painter, 40, 30, 1, "Tell");
        DrawCaption(painter, captionX, 307, 2, "Send the party a message");
    }
    // These captions change with the loot toggle and with leadership. Without the clearing, a new
    // wording would be drawn over the old one.
    std::fill(changing->pixels.begin(), changing->pixels.end(), uint16_t{0});
    Painter painter(changing->View());
    DrawCaption(painter, captionX, 334, 2, loot_->IsChecked() ? "Party can loot me" : "Party CANNOT loot me");
    if (MayManage()) {
        DrawCaption(painter, captionX, 360, 2, "Disband the party");
        DrawCaption(painter, 80, 30, 1, "Kick");
        DrawCaption(painter, captionX, 385, 2, "Add New Member");
    } else {
        DrawCaption(painter, captionX, 360, 2, "Leave the party");
    }
}

void PartyGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Rect screen = ScreenRect();
    for (int32_t layer = 0; layer < 2; ++layer) {
        if (const Image16* picture = LayerPicture(layer)) {
            painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, Width(), Height()}), screen.left,
                               screen.top);
        }
    }
    // Children are drawn from last to first, which leaves the first child on top where they
    // overlap.
    for (Gump* child = LastChild(); child != nullptr; child = child->PreviousSibling()) {
        child->Draw(painter);
    }
    // Painting after the layers were shown means a change in the party state appears one frame
    // later. The constructor's own Paint supplies the first frame.
    Paint();
}

// Only non-zero pixels of the fixed layer count as the window, so clicks on its empty parts fall
// through. The test against the picture's width keeps PixelAt within a row.
bool PartyGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(0);
    return picture != nullptr && x >= 0 && y >= 0 && x < Width() && y < Height() && x < picture->width &&
           picture->PixelAt(x, y) != 0;
}

void PartyGump::OnLButtonDown(int32_t x, int32_t y) {
    pressX_ = x;
    pressY_ = y;
    moving_ = true;
    BringToFront(false);
}

void PartyGump::OnLButtonUp(int32_t, int32_t) {
    moving_ = false;
    ReleaseMouseCapture(this);
}

void PartyGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

// Moves the window by the distance from the press point. Pressed at x 20 and dragged to 27, it
// goes 7 to the right.
void PartyGump::OnMouseDrag(int32_t x, int32_t y) {
    if (moving_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

// The loot setting follows the toggle's own change, so that drawing never sends anything.
void PartyGump::OnChildChanged(Gump* child) {
    if (child != loot_) {
        return;
    }
    const uint8_t wanted = loot_->IsChecked() ? 1 : 0;
    // Stops here when the toggle already agrees with the stored flag, so an unchanged setting is
    // not sent again.
    if (wanted == TheParty().lootFlag) {
        return;
    }
    TheParty().lootFlag = wanted;
    // Outside a party the choice is only stored; the constructor uses it for the toggle's starting
    // state.
    if (PlayerInParty()) {
        SendPartyLootFlag();
    }
}

// Row commands come in blocks of ten, and the offset in the block is the index in the roster. Id
// 12 is Tell for index 2 and puts "t3" in the speech entry; id 27 is Kick for index 7.
void PartyGump::OnCommand(int32_t id) {
    PartyState& party = TheParty();
    if (id >= TellCommand && id < TellCommand + 10) {
        const PartyMember& member = party.members[static_cast<size_t>(id - TellCommand)];
        if (member.serial == 0) {
            SystemLine(NoOneThere);
            return;
        }
        // "t10" for the tenth: a single character past '9' would name no member at all.
        const std::string number = std::to_string(id - TellCommand + 1);
        SetSpeechEntryText(u"t" + std::u16string(number.begin(), number.end()), PartySpeechMode);
        return;
    }
    if (id >= KickCommand && id < KickCommand + 10) {
        const uint32_t serial = party.members[static_cast<size_t>(id - KickCommand)].serial;
        if (serial == 0) {
            // Leadership is checked again at the press, because a Kick button may have been made
            // under an earlier leaderFlag.
            SystemLine(NoOneThere);
        } else if (!MayManage()) {
            SystemLine(NotLeader);
        } else {
            SendPartyRemoveMember(serial);
            // Removes the member at once, without waiting for the server's reply. Every entry with
            // the serial is cleared, and the others keep their places until a new list refills the
            // roster.
            for (PartyMember& member : party.members) {
                if (member.serial == serial) {
                    member = {};
                }
            }
            DrawFrame();
        }
        return;
    }
    switch (id) {
    case AddMemberCommand:
        // While a targeting cursor is already active, no further request to add a member goes out.
        if (!ThePlayerSession().TargetingActive) {
            SendPartyAddMember(0);
        }
        break;
    case MessageCommand:
        if (PlayerInParty()) {
            SetSpeechEntryText(u" ", PartySpeechMode);
        } else {
            SystemLine(NotInParty);
        }
        break;
    case LeaveCommand:
        if (PlayerInParty()) {
            // Leaving is a removal of the player's own serial. The roster is not touched here; it
            // is cleared when the server's removal message reaches HandleMemberRemoved.
            SendPartyRemoveMember(ThePlayerSession().PlayerSerial);
            DrawFrame();
        } else {
            SystemLine(NotInParty);
        }
        break;
    case CloseCommand:
        Close();
        break;
    default:
        break;
    }
}

void OpenPartyGump() {
    if (PartyGump* open = PartyGump::Open()) {
        open->BringToFront(false);
        open->ClampToScreen();
        return;
    }
    // The pointer can be dropped because the constructor links the window and stores it in the
    // slot Open() reads.
    new PartyGump();
}

// The handlers set leaderFlag before calling this, as the Create methods refuse to act without it.
// With no window open there is nothing to update, since the constructor reads the flag itself.
void ShowPartyLeaderControls(bool playerLeads) {
    PartyGump* open = PartyGump::Open();
    if (open == nullptr) {
        return;
    }
    if (playerLeads) {
        open->CreateKickButtons();
        open->CreateAddMemberButton();
    } else {
        open->DestroyRowWidgets();
        open->DestroyAddMemberButton();
    }
}

PartyChatGump::PartyChatGump(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view title) {
    SetTypeName("party chat");
    SetUsesTransparency(false);
    SetBounds(x, y, std::max(width, 1), std::max(height, 1));
    list_ = new TextListPanel(this, true, false, MaximumLines, 0, ChatBackground);
    scrollBar_ = new PanelScrollBar(this);
    top_ = new PanelBorder(this);
    bottom_ = new PanelBorder(this);
    left_ = new PanelBorder(this);
    right_ = new PanelBorder(this);
    list_->AddLine(title, TheSpeechSettings().PartyMessageHue, 0, -1, -1);
    resize_ = new Button(0, 0, ButtonType::Push, 0, BeginFreeResize, ResizeArt, ResizeArt, 0);
    resize_->Link(this);
    // Layout uses the list, the scroll bar, the four borders and the resize button, so all of them
    // must exist by now.
    Layout();
    list_->ScrollTo(0);
    TheWindowList().ThePartyChatGump = this;
    Link(nullptr);
}

PartyChatGump::~PartyChatGump() {
    OnClosing();
}

void PartyChatGump::OnClosing() {
    if (TheWindowList().ThePartyChatGump.Get() == this) {
        TheWindowList().ThePartyChatGump.Reset();
    }
}

// Places borders around the edge, the scroll bar inside the left one and the list in what remains.
// For a 200 by 100 window with borders 4 thick and a bar 15 wide, the list starts at (19, 4) and
// measures 177 by 92.
void PartyChatGump::Layout() {
    const int32_t edge = ArtHeight(HorizontalEdgeArt);
    const int32_t side = ArtWidth(VerticalEdgeArt);
    const int32_t bar = ArtWidth(ScrollButtonArt);
    top_->SetRect(false, HorizontalEdgeArt, 0, 0, Width());
    bottom_->SetRect(false, HorizontalEdgeArt, 0, Height() - edge, Width());
    left_->SetRect(true, VerticalEdgeArt, 0, edge, Height() - 2 * edge);
    right_->SetRect(true, VerticalEdgeArt, Width() - side, edge, Height() - 2 * edge);
    scrollBar_->SetRect(side, edge, Height() - 2 * edge);
    list_->SetRect(side + bar, edge, Width() - 2 * side - bar, Height() - 2 * edge);
    resize_->MoveTo(Width() - resize_->Width() - side, Height() - resize_->Height() - edge, false);
}

void PartyChatGump::AddText(std::u16string_view text) {
    list_->AddLine(text, TheSpeechSettings().PartyMessageHue, 0, -1, -1);
}

// The panel has no area of its own: a point counts only if a visible child accepts it, after
// conversion to that child's coordinates.
bool PartyChatGump::HitTest(int32_t x, int32_t y) const {
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->IsVisible() && child->HitTest(x - child->Left(), y - child->Top())) {
            return true;
        }
    }
    return false;
}

void PartyChatGump::OnLButtonDown(int32_t x, int32_t y) {
    moving_ = true;
    pressX_ = x;
    pressY_ = y;
}

void PartyChatGump::OnLButtonUp(int32_t, int32_t) {
    moving_ = false;
    ReleaseMouseCapture(this);
}

void PartyChatGump::OnRButtonUp(int32_t, int32_t) {
    Close();
}

void PartyChatGump::OnMouseDrag(int32_t x, int32_t y) {
    if (moving_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

// The new bounds must be set first, because Layout computes every position from Width() and
// Height().
void PartyChatGump::Resize(int32_t width, int32_t height, int32_t) {
    SetBounds(Left(), Top(), std::max(width, 1), std::max(height, 1));
    Layout();
}

// The list reports its position here to move the bar, while the two methods below carry the bar's
// movements back to the list.
void PartyChatGump::OnScrollChanged(int32_t position, int32_t range, int32_t) {
    scrollBar_->SetPosition(position, range);
}

void PartyChatGump::OnScrollBarMoved(int32_t position, int32_t range, Gump*) {
    list_->ScrollToFraction(position, range);
}

void PartyChatGump::OnScrollBarStep(int32_t down, Gump*) {
    list_->ScrollStep(down != 0);
}

// The cast is unchecked, so nothing but a PartyChatGump may be stored in this slot.
PartyChatGump* OpenedPartyChat() {
    return static_cast<PartyChatGump*>(TheWindowList().ThePartyChatGump.Get());
}

// An open window is raised even if the player has since left the party; only a new one requires
// membership.
void OpenPartyChat() {
    if (PartyChatGump* open = OpenedPartyChat()) {
        open->BringToFront(false);
        return;
    }
    if (PlayerInParty()) {
        new PartyChatGump(1, 1, 200, 100, u"Party Chat");
    }
}

// Lines that arrive while the window is closed are not kept for it. HandleMessage also shows each
// one as a system line.
void AddPartyChatText(std::u16string_view line) {
    if (PartyChatGump* open = OpenedPartyChat()) {
        open->AddText(line);
    }
}
