/*
 * Shows a character's profile in a scrolling window and lets the player edit their own.
 * RequestProfile asks the server, and OpenProfileGump turns the reply into a window unless one for
 * that serial is open. All text is drawn into layer 0 by Redraw, which typing, scrolling and
 * resizing call after changing the shared caret, scroll offset or size. An edited text stays local
 * until the window closes, when OnClosing sends it if it differs from what was received.
 */
#include "windows/social/profile_gump.h"

#include "core/ticks.h"
#include "display/display_geometry.h"
#include "net/builders/profile_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "resources/unicode_font_scope.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_strip.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/resize_gump.h"
#include "ui/thumb.h"
#include "windows/server/extended_command_windows.h"
#include "world/player_session.h"

#include <algorithm>

namespace {

constexpr int32_t BackgroundArt = 2080;
constexpr int32_t MinimisedArt = 2516;
constexpr int32_t TopButtonArt = 2093;
constexpr int32_t BottomButtonArt = 2094;
constexpr int32_t BottomButtonHoverArt = 2095;
constexpr int32_t ThumbArt = 31;
constexpr int32_t TextFont = 1;
constexpr int32_t MinimumHeight = 220;
constexpr int32_t StartX = 170;
constexpr int32_t StartY = 90;
constexpr size_t MostUnits = ProfileGump::TextUnits - 1;
// The layout settles in two passes (the caret's scroll, then the range's clamp); a third is spare.
constexpr int32_t MostLayoutPasses = 3;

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

int32_t WrappedHeight(const std::u16string& text, int32_t wrapWidth) {
    int32_t width = 0, height = 0, third = 0;
    MeasureUnicodeTextWrapped(text.c_str(), wrapWidth, &width, &height, &third);
    return height;
}

// The first and last arts at the ends, the middle one repeated between them, length pixels long.
void DrawDivider(Painter& painter, int32_t firstArt, int32_t x, int32_t y, int32_t length) {
    const int32_t end = x + length;
    const int32_t lastWidth = ArtWidth(firstArt + 2);
    DrawGumpArt(painter, Blit_CopyKeyed, firstArt, x, y);
    const int32_t middleWidth = ArtWidth(firstArt + 1);
    // Stops short of the last piece, which then covers any overhang. With x 40, length 100, ends
    // 10 wide and a middle of 30, pieces go to 50, 80 and 110, and the end to 130. The width test
    // prevents an endless loop when the middle art has no size.
    for (int32_t at = x + ArtWidth(firstArt); middleWidth > 0 && at < end - lastWidth; at += middleWidth) {
        DrawGumpArt(painter, Blit_CopyKeyed, firstArt + 1, at, y);
    }
    DrawGumpArt(painter, Blit_CopyKeyed, firstArt + 2, end - lastWidth, y);
}

// Selects a Unicode font for a scope and puts the previous one back.
std::u16string ReadNarrowField(PacketReader& packet) {
    // Units beyond MostUnits are read but dropped, so the reader still ends up behind the
    // terminator and the next field starts in the right place. Each byte becomes the character of
    // the same code.
    std::u16string text;
    while (packet.Fits(1)) {
        const uint8_t byte = packet.ReadByte();
        if (byte == 0) {
            break;
        }
        if (text.size() < MostUnits) {
            text.push_back(static_cast<char16_t>(byte));
        }
    }
    return text;
}

std::u16string ReadWideField(PacketReader& packet) {
    std::u16string text;
    // Two bytes must remain for each unit, so a text without a terminator ends with the packet's
    // data.
    while (packet.Fits(2)) {
        const char16_t unit = packet.ReadUInt16();
        if (unit == 0) {
            break;
        }
        if (text.size() < MostUnits) {
            text.push_back(unit);
        }
    }
    return text;
}

ProfileGump* FindProfileWindow(uint32_t serial) {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        auto* profile = gump_cast<ProfileGump>(gump);
        // A closed window can still be in the list; skipping it lets a new reply open a fresh one.
        if (profile != nullptr && !profile->IsClosed() && profile->Serial() == serial) {
            return profile;
        }
    }
    return nullptr;
}

void BeginHeightResize(Gump* window) {
    auto* profile = gump_cast<ProfileGump>(window);
    if (profile == nullptr) {
        return;
    }
    // Minimum and maximum width below are both the present width, so only the height can change.
    // With a game area 600 high and the window at 90, the maximum is 600 - 90 - 20 = 490.
    const int32_t maximum =
        std::max(MinimumHeight, TheDisplayGeometry().GameAreaSize.height - profile->Top() - 20);
    auto* handle = new ResizeGump(profile->Left(), profile->Top(), profile->Width(), profile->Height(),
                                  profile->Width(), MinimumHeight, profile->Width(), maximum, profile, 0,
                                  profile->Width(), profile->Height());
    handle->Link(nullptr);
}

} // namespace

// Only a missing serial makes the reply fail; texts that are absent come out empty. The order of
// the reads is the order of the fields in the packet.
bool ReadProfileReply(PacketReader& packet, ProfileReply& reply) {
    reply.serial = packet.ReadUInt32();
    if (packet.IsBad()) {
        return false;
    }
    reply.title = ReadNarrowField(packet);
    reply.text1 = ReadWideField(packet);
    reply.text2 = ReadWideField(packet);
    return true;
}

PacketStatus OpenProfileGump(PacketReader& packet) {
    ProfileReply reply;
    if (!ReadProfileReply(packet, reply)) {
        return PacketStatus::Malformed;
    }
    // The texts of this reply are discarded when the window is already open, so an edit in
    // progress is not overwritten.
    if (ProfileGump* open = FindProfileWindow(reply.serial)) {
        open->ClampToScreen();
        return PacketStatus::Handled;
    }
    new ProfileGump(reply.title, reply.text1, reply.text2, reply.serial == ThePlayerSession().PlayerSerial,
                    reply.serial);
    return PacketStatus::Handled;
}

void RequestProfile(uint32_t serial) {
    if (TheMainConnection() == nullptr) {
        return;
    }
    PacketWriter packet(8);
    BuildProfileRequestPacket(packet, serial);
    SendPacket(packet);
}

uint32_t ProfileWindowSerial(const Gump* window) {
    const auto* profile = gump_cast<ProfileGump>(window);
    return profile != nullptr ? profile->Serial() : 0;
}

ProfileGump::ProfileGump(std::u16string_view title, std::u16string_view text1, std::u16string_view text2,
                         bool editable, uint32_t serial)
    : Gump(StartX, StartY, nullptr, 2, 0, 0), editable_(editable), serial_(serial),
      title_(title.substr(0, MostUnits)), text1_(text1.substr(0, MostUnits)), text1Received_(text1_),
      text2_(text2.substr(0, MostUnits)), text2Received_(text2_) {
    AddKind(GumpKind::ProfileGump);
    SetTypeName("profile gump");
    caret_ = static_cast<int32_t>(EditText().size());
    const int32_t width = std::max(ArtWidth(BackgroundArt), 1);
    int32_t minimisedWidth = 0, minimisedHeight = 0;
    GetGumpArtSize(MinimisedArt, &minimisedWidth, &minimisedHeight);
    // The row length has to serve both layers, and the minimised art may be wider than the
    // background.
    SetRowStride(std::max(width, minimisedWidth));
    SetBounds(StartX, StartY, width, StartHeight);
    SetMinimisedSize(minimisedWidth, minimisedHeight);
    if (Image16* minimised = CreateLayerPicture(1)) {
        Painter painter(minimised->View());
        DrawGumpArt(painter, Blit_Copy, MinimisedArt, 0, 0);
    }
    const int32_t bottomArtHeight = ArtHeight(BottomButtonArt);
    thumb_ = new Thumb(256, 72, true, StartHeight - bottomArtHeight - 56, this, ThumbArt);
    topButton_ = new Button(
        137, 0, ButtonType::Push, 0, [](Gump* window) { window->Minimize(); }, TopButtonArt, TopButtonArt, 0);
    topButton_->Link(this);
    bottomButton_ = new Button(137, StartHeight - bottomArtHeight - 3, ButtonType::Push, 0, BeginHeightResize,
                               BottomButtonArt, BottomButtonArt, 0);
    bottomButton_->SetHoverArt(BottomButtonHoverArt);
    bottomButton_->Link(this);
    // With the size unchanged the children stay where they are; the call is there to create layer
    // 0 and draw it for the first time.
    Resize(width, StartHeight, 0);
    Link(nullptr);
}

ProfileGump::~ProfileGump() {
    OnClosing();
}

// Runs its check once, as the destructor calls it again after a normal close. The comparison is
// with the text as stored on arrival, so an edit that was undone sends nothing.
void ProfileGump::OnClosing() {
    if (updateChecked_) {
        return;
    }
    updateChecked_ = true;
    if (TheMainConnection() != nullptr && editable_ && text2_ != text2Received_) {
        PacketWriter packet;
        BuildProfileUpdatePacket(packet, serial_, text2_);
        SendPacket(packet);
    }
}

void ProfileGump::Resize(int32_t width, int32_t height, int32_t) {
    const int32_t oldWidth = Width(), oldHeight = Height();
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        // Children in the right or lower half follow the moving edge, the others stay. When the
        // height grows from 300 to 400, a child at 240 moves to 340 and one at 0 keeps its place.
        const int32_t dx = child->Left() > oldWidth / 2 ? width - oldWidth : 0;
        const int32_t dy = child->Top() > oldHeight / 2 ? height - oldHeight : 0;
        child->MoveBy(dx, dy, false);
    }
    SetBounds(Left(), Top(), width, height);
    // The picture is made anew for the new size, so Redraw has to fill it afterwards.
    CreateLayerPicture(0);
    Redraw();
}

void ProfileGump::Redraw() {
    for (int32_t pass = 0; pass < MostLayoutPasses && !DrawOnce(); ++pass) {
    }
}

// Draws title, second text and first text from top to bottom, with y as the running position.
// Returns false when it had to change scrollOffset_, which makes the picture just drawn out of
// date and asks Redraw for another pass.
bool ProfileGump::DrawOnce() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return true;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    UnicodeFontScope font(TextFont);
    const int32_t width = Width(), height = Height();
    DrawGumpStrip(BackgroundArt, 2, *picture, ArtHeight(TopButtonArt) - 1, ArtHeight(BottomButtonArt));
    Painter painter(picture->View());
    Rect clip{90, 60, width - 70, height - 70};
    painter.SetClip(clip);
    int32_t y = 30 - scrollOffset_;
    DrawUnicodeTextWrappedStyled(painter, width - 160, title_.c_str(), 90, y + 26, TextColour, false);
    y += WrappedHeight(title_, width - 160);

    clip.left = 40;
    clip.right = width;
    painter.SetClip(clip);
    DrawDivider(painter, 92, 40, y, width - 85);
    clip.right = width - 50;
    painter.SetClip(clip);
    y += 44;
    DrawUnicodeTextWrappedStyled(painter, width - 90, text2_.c_str(), 40, y, TextColour, false);
    const int32_t text2Height = WrappedHeight(text2_, width - 90);
    if (editing_ && editable_) {
        int32_t caretX = 0, caretY = 0;
        GetUnicodeWrappedCharPos(caret_, text2_.c_str(), width - 90, &caretX, &caretY);
        DrawUnicodeText(painter, u"_", 40 + caretX, y + caretY, TextColour);
        // While editing, the end of the text is kept in view. If it reaches 260 and the clip ends
        // at 230, the offset grows by 30 and the next pass puts the end exactly at 230.
        if (y + text2Height > clip.bottom) {
            scrollOffset_ += y + text2Height - clip.bottom;
            return false;
        }
    }
    y += text2Height;
    if (!text1_.empty()) {
        DrawDivider(painter, 95, 40, y, width - 85);
        DrawUnicodeTextWrappedStyled(painter, width - 90, text1_.c_str(), 40, y + 26, TextColour, false);
        y += WrappedHeight(text1_, width - 90) + 26;
    }
    // Adding the offset back gives the content's unscrolled bottom. A bottom of 400 in a window
    // 300 high gives a range of 180. Since 80 exceeds the clip's margin of 70, the range always
    // reaches past the offset chosen for the caret, and the two corrections do not undo each
    // other.
    scrollRange_ = std::max(y + scrollOffset_ - height + 80, 0);
    if (scrollRange_ < scrollOffset_) {
        scrollOffset_ = scrollRange_;
        return false;
    }
    return true;
}

// Ends editing and removes the caret from the picture. The typed text remains for OnClosing to
// compare.
void ProfileGump::RedrawIfPending() {
    editing_ = false;
    Redraw();
}

void ProfileGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    SetCurrentLayer(IsMinimised() ? 1 : 0);
    // The minimised form is a single picture; returning here leaves the thumb and buttons undrawn.
    if (IsMinimised()) {
        if (const Image16* picture = LayerPicture(1)) {
            const Rect screen = ScreenRect();
            painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, ShownWidth(), ShownHeight()}),
                               screen.left, screen.top);
        }
        return;
    }
    Gump::Draw(painter);
}

bool ProfileGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < ShownWidth() && y < ShownHeight();
}

void ProfileGump::OnLButtonDown(int32_t x, int32_t y) {
    pressX_ = x;
    pressY_ = y;
    moving_ = true;
    BringToFront(false);
    // Counts presses: the first sets 1, a second one while it is still 1 sets 2, and OnLButtonUp
    // acts on the result.
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        pressTime_ = CurrentTick();
    }
}

void ProfileGump::OnLButtonUp(int32_t, int32_t) {
    moving_ = false;
    // The release after a second press restores a minimised window. Any other release on the full
    // window starts editing if the profile is the player's own.
    if (clickState_ == 2) {
        clickState_ = 0;
        if (IsMinimised()) {
            Restore();
        }
    } else if (!IsMinimised() && editable_ && !editing_) {
        ClearKeyboardFocus();
        SetKeyboardFocus(this);
        editing_ = true;
        Redraw();
    }
    ReleaseMouseCapture(this);
}

void ProfileGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

void ProfileGump::OnMouseDrag(int32_t x, int32_t y) {
    if (moving_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void ProfileGump::OnScroll(int32_t position, int32_t range, Gump*) {
    // Scales the thumb's position to the scroll range: 50 of 200 with a range of 180 gives 45. The
    // product is formed in 64 bits so that it cannot overflow.
    const int32_t offset = range > 0 ? static_cast<int32_t>(int64_t{position} * scrollRange_ / range) : 0;
    if (offset != scrollOffset_) {
        scrollOffset_ = offset;
        Redraw();
    }
}

// The caret must lie within the text, which OnKey ensures by clamping it first. When the text is
// too long, neither text nor caret changes.
void ProfileGump::InsertAtCaret(char16_t unit) {
    std::u16string& text = EditText();
    if (text.size() > MostTypedLength) {
        return;
    }
    text.insert(static_cast<size_t>(caret_), 1, unit);
    ++caret_;
}

void ProfileGump::OnKey(int key) {
    if (!editing_) {
        return;
    }
    std::u16string& text = EditText();
    const int32_t length = static_cast<int32_t>(text.size());
    caret_ = std::clamp(caret_, 0, length);
    switch (key) {
    case KeyTab:
        return;
    case KeyEscape:
        ClearKeyboardFocus();
        return;
    // Up and Down act like Home and End; the caret does not move by wrapped lines.
    case KeyEnd:
    case KeyDown:
        caret_ = length;
        break;
    case KeyHome:
    case KeyUp:
        caret_ = 0;
        break;
    case KeyLeft:
        caret_ = std::max(caret_ - 1, 0);
        break;
    case KeyRight:
        caret_ = std::min(caret_ + 1, length);
        break;
    case KeyBackspace:
        caret_ = std::max(caret_ - 1, 0);
        [[fallthrough]];
    case KeyDelete:
        // At the end of the text there is no character to remove, and erasing there is skipped.
        if (caret_ < static_cast<int32_t>(text.size())) {
            text.erase(static_cast<size_t>(caret_), 1);
        }
        break;
    case KeyEnter:
        InsertAtCaret(u'\r');
        break;
    default: {
        // Codes that do not fit one char16_t, and those from 0xE000 to 0xE0FF, are not typed. The
        // rest must have a glyph in the window's font, which is why that font is selected before
        // the test.
        if (key <= 0 || key > 0xFFFF || (key >= 0xE000 && key < 0xE100)) {
            return;
        }
        UnicodeFontScope font(TextFont);
        if (!UnicodeFontHasGlyph(static_cast<char16_t>(key))) {
            return;
        }
        InsertAtCaret(static_cast<char16_t>(key));
        break;
    }
    }
    Redraw();
}
