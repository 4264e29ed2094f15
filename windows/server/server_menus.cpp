/*
 * Builds the windows with which the server asks the player to choose a picture, choose a text
 * answer or type a value, and sends the answer back. Each constructor paints the fixed parts into
 * layer picture 0, links its controls as children and leaves linking the window itself to the Open
 * functions at the end. The picture menu answers while closing, from whatever was chosen by then.
 * The other two answer from their button, key or right-click handlers before they close, and their
 * closing only gives up the modal slot.
 */
#include "windows/server/server_menus.h"

#include "core/ticks.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/art_entries.h"
#include "resources/ascii_font.h"
#include "resources/def_tables.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"
#include "ui/window_list_state.h"
#include "view/world_view_frame.h"
#include "windows/server/server_requested_windows.h"
#include "world/tile_names.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr int32_t TextFont = 1;
constexpr int32_t TextHue = 902;
constexpr int32_t PickerArt = 2320;
// Slide distance for an entry whose picture has no width, so that scrolling past it still takes a
// few steps.
constexpr int32_t NoPictureWidth = 44;
// Item graphics lie this far up in the art ids: graphic 0x0E21 is art 0x4E21.
constexpr uint16_t StaticArtOffset = 0x4000;

void SendMenuReply(uint32_t serial, uint16_t menuId, uint16_t index, uint16_t graphic, uint16_t hue) {
    PacketWriter packet;
    BuildMenuReplyPacket(packet, serial, menuId, index, graphic, hue);
    SendPacket(packet);
}

// The slot is emptied only while it still names this window; a modal window opened later keeps its
// place when an older one closes.
void ClearModal(const Gump* window) {
    Weak<Gump>& modal = TheWindowList().ModalGump;
    if (modal.Get() == window) {
        modal = nullptr;
    }
}

// The string picker uses this both to size the window and to step from row to row, so the widths
// passed here must match those the texts are drawn with.
int32_t WrappedHeight(const std::string& text, int32_t width) {
    int32_t outWidth = 0, outHeight = 0, baseline = 0;
    AsciiFont::MeasureTextWrapped(TextFont, text.c_str(), width, &outWidth, &outHeight, &baseline, 0);
    return outHeight;
}

void PaintArt(Image16& picture, int32_t art) {
    Painter painter(picture.View());
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
}

// State 1 is a first press, with its time kept for OnIdle, and 2 is a second press in time. From 0
// or 2 a press starts again at 1.
void AdvanceClickState(int32_t& state, GumpClickState& click) {
    if (state == 1) {
        state = 2;
    } else {
        state = 1;
        click.pressTime = CurrentTick();
    }
}

} // namespace

ObjPickerGump::ObjPickerGump(int32_t x, int32_t y, const std::string& question, uint32_t serial,
                             uint16_t menuId, std::span<const MenuChoice> choices)
    : Gump(x, y, nullptr, 1, 0, 0), serial_(serial), menuId_(menuId) {
    SetTypeName("objpicker gump");
    // Choices after the 255th are dropped. One without text takes its tile name, so the name line
    // has something to show for it.
    for (const MenuChoice& choice : choices.first(std::min<size_t>(choices.size(), 255))) {
        entries_.push_back({choice.graphic, choice.hue,
                            choice.text.empty() ? GetTileName(choice.graphic, false) : choice.text});
    }
    int32_t width = 0, height = 0;
    GetGumpArtSize(PickerArt, &width, &height);
    SetBounds(x, y, width, height);
    SetRowStride(width);
    if (Image16* picture = CreateLayerPicture(0)) {
        PaintArt(*picture, PickerArt);
        Painter painter(picture->View());
        const std::string shown = question.substr(0, MaxQuestionLength);
        int32_t textWidth = 0, textHeight = 0, baseline = 0;
        AsciiFont::MeasureText(TextFont, shown.c_str(), &textWidth, &textHeight, &baseline);
        AsciiFont::DrawText(painter, 39, 18 + baseline, TextFont, TextHue, shown.c_str());
    }
    nameLine_ =
        new InputControl(39, 103, 218, 16, EntryMode::Text, 30, TextFont, TextHue, false, false, false);
    nameLine_->Link(this);
    (new Button(22, 61, 35, 79, ButtonType::AutoRepeat, 0, ScrollLeft, 0))->Link(this);
    (new Button(261, 61, 274, 79, ButtonType::AutoRepeat, 0, ScrollRight, 0))->Link(this);
    // Comes last because it needs both the entries and the layer picture made above.
    DrawStrip();
}

// Covers a window deleted without having been closed; replied_ turns this call into nothing when
// the answer has already gone out.
ObjPickerGump::~ObjPickerGump() {
    OnClosing();
}

// Sends one answer at most. The flag is set before the connection is checked, so a window closed
// while offline stays silent for good.
void ObjPickerGump::OnClosing() {
    if (replied_) {
        return;
    }
    replied_ = true;
    if (TheMainConnection() == nullptr) {
        return;
    }
    uint16_t graphic = 0, hue = 0;
    // chosen_ counts from 1, so 3 reads entries_[2]. With 0 the index, graphic and hue all go out
    // as 0, meaning no choice.
    if (chosen_ >= 1 && static_cast<size_t>(chosen_) <= entries_.size()) {
        graphic = entries_[static_cast<size_t>(chosen_ - 1)].graphic;
        hue = entries_[static_cast<size_t>(chosen_ - 1)].hue;
    }
    SendMenuReply(serial_, menuId_, static_cast<uint16_t>(chosen_), graphic, hue);
}

// Applies the art replacement table for drawing only; the answer still carries the graphic the
// server sent. If 0x4E21 is replaced by 0x4E30, graphic 0x0E21 is drawn as 0x0E30.
void ObjPickerGump::PictureOf(const Entry& entry, int32_t* art, uint16_t* hue) const {
    uint16_t graphic = entry.graphic;
    *hue = entry.hue;
    const DefTable* table = DefTables::Get(DefTableSlot::Art);
    const auto artId = static_cast<uint16_t>(graphic + StaticArtOffset);
    if (const DefEntry* replacement = table != nullptr ? table->Find(artId) : nullptr) {
        graphic = static_cast<uint16_t>(table->Lookup(artId, 0) - StaticArtOffset);
        // A hue from the server wins; the replacement's own hue fills in only for 0.
        if (*hue == 0) {
            *hue = static_cast<uint16_t>(replacement->value);
        }
    }
    *art = -1;
    if (graphic > StaticArtOffset) {
        return;
    }
    // An entry without art of its own falls back to the art of graphic 0, and stays at -1 when
    // that is missing too.
    if (GetArtEntry(graphic + StaticArtOffset) != nullptr) {
        *art = graphic + StaticArtOffset;
    } else if (GetArtEntry(StaticArtOffset) != nullptr) {
        *art = StaticArtOffset;
    }
}

// Must resolve the picture just as DrawStrip does, since hit testing and scrolling measure the
// drawn strip through it. An entry that is not drawn has width 0.
int32_t ObjPickerGump::PictureWidth(size_t n) const {
    int32_t art = -1;
    uint16_t hue = 0;
    PictureOf(entries_[n], &art, &hue);
    const RleImage* image = art >= 0 ? GetArtEntry(art) : nullptr;
    return image != nullptr ? image->Width() : 0;
}

// Repaints the whole strip from firstShown_ on. During a slide the first picture starts
// slideOffset_ pixels left of the edge and the clip cuts it off.
void ObjPickerGump::DrawStrip() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Strip names its last column and row, while the clip ends one past them: 40 to 257 becomes 40
    // to 258, and 47 to 91 becomes 47 to 92, 45 rows.
    const Rect strip{Strip.left, Strip.top, Strip.right + 1, Strip.bottom + 1};
    Painter painter(picture->View());
    painter.SetClip(strip);
    painter.FillRect(strip, MakePixel(8, 8, 8));
    int32_t x = Strip.left - (scrolling_ ? slideOffset_ : 0);
    for (size_t n = static_cast<size_t>(firstShown_); n < entries_.size() && x <= Strip.right; ++n) {
        int32_t art = -1;
        uint16_t hue = 0;
        PictureOf(entries_[n], &art, &hue);
        const RleImage* image = art >= 0 ? GetArtEntry(art) : nullptr;
        if (image == nullptr) {
            continue;
        }
        const int32_t stripHeight = strip.Height();
        // Centres a lower picture: one 21 rows high starts at 47 + (45 - 21) / 2 = 59. A higher
        // one starts at the top and is clipped below.
        const int32_t top =
            Strip.top + (image->Height() < stripHeight ? (stripHeight - image->Height()) / 2 : 0);
        if (hue != 0) {
            painter.SetHue(hue);
            painter.DrawRle(Blit_HueAll, image, x, top);
        } else {
            painter.DrawRle(Blit_Copy, image, x, top);
        }
        x += image->Width();
    }
    // In a 5-6-5 picture the bits above the low five move up one place, so 0x7FFF becomes 0xFFDF.
    // This may run only once per repaint, as a second pass would shift again; the fill above
    // provides fresh pixels each time.
    if (picture->layout == PixelLayout::Rgb565) {
        for (int32_t row = strip.top; row < std::min<int32_t>(strip.bottom, picture->height); ++row) {
            for (int32_t column = strip.left; column < std::min<int32_t>(strip.right, picture->width);
                 ++column) {
                uint16_t& pixel =
                    picture->pixels[static_cast<size_t>(row) * picture->width + static_cast<size_t>(column)];
                pixel = static_cast<uint16_t>(((pixel & 0xFFE0) << 1) | (pixel & 0x1F));
            }
        }
    }
}

// Walks the pictures from the left edge, taking off each width until the remainder turns negative.
// With widths 44 and 30, x = 90 gives 50, then 6, then -24: the second one shown. A remainder of
// exactly 0, the column where two pictures meet, counts as no entry. Nothing is hit during a
// slide.
int32_t ObjPickerGump::EntryAtPoint(int32_t x, int32_t y) const {
    if (scrolling_ || x < Strip.left || x > Strip.right || y < Strip.top || y > Strip.bottom) {
        return -1;
    }
    int32_t remainder = x - Strip.left;
    for (size_t n = static_cast<size_t>(firstShown_); n < entries_.size(); ++n) {
        remainder -= PictureWidth(n);
        if (remainder < 0) {
            return static_cast<int32_t>(n);
        }
        if (remainder == 0) {
            return -1;
        }
    }
    return -1;
}

// Steps back first, then slides the newly first picture in from the left. At width 44 the offset
// starts at 43 with step -9 and runs 34, 25, 16, 7, -2, where Animate stops.
void ObjPickerGump::ScrollLeft(Gump* window) {
    auto* picker = dynamic_cast<ObjPickerGump*>(window);
    if (picker == nullptr || picker->scrolling_ || picker->firstShown_ == 0) {
        return;
    }
    --picker->firstShown_;
    const int32_t width = picker->PictureWidth(static_cast<size_t>(picker->firstShown_));
    picker->scrolling_ = true;
    picker->slideOffset_ = width > 0 ? width - 1 : NoPictureWidth - 1;
    picker->slideStep_ = width > 0 ? -(width - 6) / 4 : -9;
    picker->DrawStrip();
}

// Here firstShown_ stays put until the slide has ended, because the picture moving out must still
// be drawn. At width 44 the offset starts at 1 and runs 10, 19, 28, 37, 46. The last entry cannot
// be scrolled away.
void ObjPickerGump::ScrollRight(Gump* window) {
    auto* picker = dynamic_cast<ObjPickerGump*>(window);
    if (picker == nullptr || picker->scrolling_ ||
        static_cast<size_t>(picker->firstShown_) + 1 >= picker->entries_.size()) {
        return;
    }
    const int32_t width = picker->PictureWidth(static_cast<size_t>(picker->firstShown_));
    picker->scrolling_ = true;
    picker->slideOffset_ = 1;
    picker->slideStep_ = width > 0 ? (width - 6) / 4 : 9;
    picker->DrawStrip();
}

// Advances a running slide by one step and repaints. The scroll functions only set up the start,
// and refuse to begin another slide until this clears scrolling_.
void ObjPickerGump::Animate() {
    if (!scrolling_) {
        return;
    }
    const int32_t measured = PictureWidth(static_cast<size_t>(firstShown_));
    const int32_t width = measured > 0 ? measured : NoPictureWidth;
    if (slideStep_ <= 0) {
        slideOffset_ += slideOffset_ > 6 ? slideStep_ : -3;
        if (slideOffset_ <= 0) {
            scrolling_ = false;
        }
    } else {
        slideOffset_ += slideOffset_ < width - 6 ? slideStep_ : 3;
        if (slideOffset_ >= width - 1) {
            scrolling_ = false;
            ++firstShown_;
        }
    }
    // Also needed on the final step: with scrolling_ cleared, DrawStrip ignores the leftover
    // offset and the first picture sits flush with the edge.
    DrawStrip();
}

void ObjPickerGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    click_.pressX = x;
    click_.pressY = y;
    click_.pressed = true;
    AdvanceClickState(clickState_, click_);
}

// The press point is kept in window coordinates, so moving by the difference holds the same spot
// under the pointer.
void ObjPickerGump::OnMouseDrag(int32_t x, int32_t y) {
    if (click_.pressed) {
        MoveBy(x - click_.pressX, y - click_.pressY, true);
    }
}

// Ends the wait for a second press. If the button is still down by then, the press becomes a drag,
// and its release will not count as a click.
void ObjPickerGump::OnIdle() {
    if (clickState_ == 1 &&
        ElapsedTicks(CurrentTick(), click_.pressTime) > platform::TheDisplay().DoubleClickTimeMs()) {
        clickState_ = 0;
        if (click_.pressed) {
            click_.dragging = true;
        }
    }
}

// The release of a first click leaves state 1 standing for the second press; only the release of a
// second one chooses.
void ObjPickerGump::OnLButtonUp(int32_t x, int32_t y) {
    click_.pressed = false;
    ReleaseMouseCapture(this);
    if (click_.dragging) {
        click_.dragging = false;
        clickState_ = 0;
        return;
    }
    if (clickState_ != 2) {
        return;
    }
    clickState_ = 0;
    // Must be set before the window closes, because OnClosing reads it. A double click beside the
    // pictures gives -1 + 1 = 0 and still closes the menu, with no choice.
    chosen_ = EntryAtPoint(x, y) + 1;
    OnRButtonUp(x, y);
}

void ObjPickerGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

void ObjPickerGump::OnMouseHover(int32_t x, int32_t y) {
    RestoreDefaultCursor(0);
    const int32_t entry = EntryAtPoint(x, y);
    // The name line is rewritten only when the entry changes, not on each mouse move. Off the
    // pictures, or during a slide, it is emptied.
    if (entry == hovered_) {
        return;
    }
    hovered_ = entry;
    nameLine_->SetText(entry >= 0 ? entries_[static_cast<size_t>(entry)].text : std::string());
}

StringPickerGump::StringPickerGump(const std::string& question, uint32_t serial, uint16_t menuId,
                                   std::span<const MenuChoice> choices)
    : Gump(0, 0, nullptr, 1, 0, 0), serial_(serial), menuId_(menuId) {
    SetTypeName("stringpicker gump");
    constexpr int32_t Width = 400;
    const int32_t questionHeight = WrappedHeight(question, 360);
    // The 106 are 36 rows before the first answer and 70 after the last, which hold the buttons. A
    // question 20 high with two answers of 18 gives 20 + 106 + 2 * 24 = 174. The sum is 64 bits
    // wide so that a long list cannot overflow before it is capped.
    int64_t height = int64_t{questionHeight} + 106;
    for (const MenuChoice& choice : choices) {
        height += WrappedHeight(choice.text, 330) + 6;
    }
    // A picture is at most 65535 rows; a menu that would be taller is cut at the bottom.
    const auto windowHeight = static_cast<int32_t>(std::min<int64_t>(height, UINT16_MAX));
    SetBounds((TheDisplayGeometry().GameAreaSize.width - Width) / 2,
              (TheDisplayGeometry().GameAreaSize.height - windowHeight) / 2, Width, windowHeight);
    SetRowStride(Width);
    Image16* picture = CreateLayerPicture(0);
    DrawFrameOverSurface(5100, *picture, true);
    Painter painter(picture->View());
    AsciiFont::DrawTextWrapped(painter, 20, 16, TextFont, TextHue, question.c_str(), 360, 0, false);
    int32_t y = questionHeight + 36;
    for (const MenuChoice& choice : choices) {
        // Answers that would start below a capped window get no toggle and so cannot be chosen.
        if (y > windowHeight) {
            break;
        }
        auto* toggle = new ToggleControl(20, y, 5002, 5003, TextFont, TextHue, "", false, 0, 0);
        toggle->Link(this);
        // Both lists grow together: position n in one belongs to position n in the other, which
        // Accept relies on.
        toggles_.push_back(toggle);
        graphics_.push_back(choice.graphic);
        AsciiFont::DrawTextWrapped(painter, 50, y + 2, TextFont, TextHue, choice.text.c_str(), 330, 0, false);
        y += WrappedHeight(choice.text, 330) + 6;
    }
    (new Button(40, windowHeight - 44, ButtonType::Push, 0, Cancel, 5200, 5201, 0))->Link(this);
    (new Button(160, windowHeight - 44, ButtonType::Push, 0, Accept, 5042, 5043, 0))->Link(this);
    TheWindowList().ModalGump = this;
}

StringPickerGump::~StringPickerGump() {
    OnClosing();
}

// Sends nothing itself; Accept and Cancel have to reply before they call Close.
void StringPickerGump::OnClosing() {
    ClearModal(this);
}

void StringPickerGump::Reply(uint16_t index, uint16_t graphic) {
    SendMenuReply(serial_, menuId_, index, graphic, 0);
}

// Gives the toggles radio behaviour. Clicking the checked one would clear it, so it is checked
// again; checking another clears the rest.
void StringPickerGump::OnChildChanged(Gump* child) {
    auto* changed = gump_cast<ToggleControl>(child);
    if (changed == nullptr) {
        return;
    }
    if (!changed->IsChecked()) {
        changed->SetChecked(true);
        return;
    }
    for (ToggleControl* toggle : toggles_) {
        if (toggle != changed && toggle->IsChecked()) {
            toggle->SetChecked(false);
        }
    }
}

void StringPickerGump::Accept(Gump* window) {
    auto* picker = dynamic_cast<StringPickerGump*>(window);
    if (picker == nullptr) {
        return;
    }
    for (size_t n = 0; n < picker->toggles_.size(); ++n) {
        if (picker->toggles_[n]->IsChecked()) {
            // The index counts from 1, since 0 is what Cancel sends: the third answer goes out as
            // 3 with its graphic.
            picker->Reply(static_cast<uint16_t>(n + 1), picker->graphics_[n]);
            picker->Close();
            return;
        }
    }
    // With nothing checked the menu stays open and no answer is sent.
    OpenWaitingGump("Must choose one to continue.");
}

void StringPickerGump::Cancel(Gump* window) {
    if (auto* picker = dynamic_cast<StringPickerGump*>(window)) {
        picker->Reply(0, 0);
        picker->Close();
    }
}

void StringPickerGump::OnLButtonDown(int32_t, int32_t) {
    clickState_ = clickState_ == 1 ? 2 : 1;
}

void StringPickerGump::OnLButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    if (clickState_ == 2) {
        clickState_ = 0;
    }
}

// A right click answers like the Cancel button instead of closing silently.
void StringPickerGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Cancel(this);
}

int32_t PromptEntryMaximum(uint32_t maximum, bool number) {
    // The limit is applied while the value is still unsigned, so the cast cannot turn negative:
    // 0xFFFFFFFF for a number becomes 2147483647.
    const uint32_t limit =
        number ? static_cast<uint32_t>(INT32_MAX) : static_cast<uint32_t>(InputControl::Capacity);
    return static_cast<int32_t>(std::min(maximum, limit));
}

namespace {

// The prompt's entry, its text set in from the art's edge.
class PromptEntry : public InputControl {
  public:
    PromptEntry(EntryMode mode, int32_t maximum)
        : InputControl(60, 130, 1141, 1142, mode, maximum, TextFont, TextHue, true, false, 0) {
        SetArts(1141, 1142, 1143);
        leftMargin_ = 12;
        topMargin_ = 5;
    }
};

} // namespace

StringQueryGump::StringQueryGump(const TextEntryRequest& request)
    : Gump(121, 102, nullptr, 1, 0, 0), serial_(request.serial), promptId_(request.parentId),
      style_(request.style), cancelFlag_(request.cancelFlag) {
    SetTypeName("Stringquery gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(1140, &width, &height);
    SetBounds(121, 102, width, height);
    SetRowStride(width);
    if (Image16* picture = CreateLayerPicture(0)) {
        PaintArt(*picture, 1140);
        Painter painter(picture->View());
        // Leaves 60 pixels free on both sides; the lower bound keeps the wrap width positive when
        // the art is narrow or has no size.
        AsciiFont::DrawTextWrapped(painter, 60, 50, 2, TextHue, request.title.c_str(),
                                   std::max(width - 120, 1), 0, false);
        AsciiFont::DrawText(painter, 60, 125, 2, TextHue, request.description.c_str());
    }
    // Style 1 takes text and 2 a number. Any other style gets no entry, so entry_ stays null and
    // the reply carries an empty text.
    if (style_ == 1 || style_ == 2) {
        const bool number = style_ == 2;
        entry_ = new PromptEntry(number ? EntryMode::Number : EntryMode::Text,
                                 PromptEntryMaximum(request.maximum, number));
        entry_->Link(this);
        SetKeyboardFocus(entry_);
        entry_->Redraw();
    }
    if (AllowsCancel()) {
        auto* ok = new Button(117, 190, ButtonType::Push, 0, Accept, 1147, 1148, 0);
        ok->SetHoverArt(1149);
        ok->Link(this);
        auto* cancel = new Button(204, 190, ButtonType::Push, 0, Cancel, 1144, 1145, 0);
        cancel->SetHoverArt(1146);
        cancel->Link(this);
    } else {
        // Without Cancel, OK stands alone about midway between the two places used above, 117 and
        // 204.
        auto* ok = new Button(161, 190, ButtonType::Push, 0, Accept, 1147, 1148, 0);
        ok->SetHoverArt(1149);
        ok->Link(this);
    }
    TheWindowList().ModalGump = this;
}

StringQueryGump::~StringQueryGump() {
    OnClosing();
}

void StringQueryGump::OnClosing() {
    ClearModal(this);
}

// Both entry modes travel as text, a number in decimal. The entry is read before Close, while the
// window still has it.
void StringQueryGump::Reply(uint8_t button) {
    std::string text;
    if (entry_ != nullptr) {
        text =
            entry_->Mode() == EntryMode::Number ? std::to_string(entry_->NumericValue()) : entry_->GetText();
    }
    PacketWriter packet;
    BuildGumpTextReplyPacket(packet, serial_, promptId_, button, text);
    SendPacket(packet);
    Close();
}

void StringQueryGump::Accept(Gump* window) {
    if (auto* query = dynamic_cast<StringQueryGump*>(window)) {
        query->Reply(1);
    }
}

void StringQueryGump::Cancel(Gump* window) {
    if (auto* query = dynamic_cast<StringQueryGump*>(window)) {
        query->Reply(0);
    }
}

void StringQueryGump::OnEnter() {
    Reply(1);
}

// Escape does nothing when the server did not allow Cancel, in line with the missing button.
void StringQueryGump::OnEscape() {
    if (AllowsCancel()) {
        Reply(0);
    }
}

// The full rectangle takes the mouse, whatever the art shows there; the right and bottom edges are
// exclusive.
bool StringQueryGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

// Narrows the clip to the window and puts the old one back, because the painter goes on being used
// by the caller.
void StringQueryGump::Draw(Painter& painter) {
    const Rect update = painter.Clip();
    painter.SetClip(Intersect(update, ScreenRect()));
    Gump::Draw(painter);
    painter.SetClip(update);
}

void StringQueryGump::OnLButtonDown(int32_t, int32_t) {
    BringToFront(false);
}

// Unlike in the two menus, a right click does not close the prompt; it only gives the mouse back.
void StringQueryGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void OpenObjectPickerMenu(const std::string& title, uint32_t serial, uint16_t menuId,
                          std::span<const MenuChoice> choices) {
    (new ObjPickerGump(0, 0, title, serial, menuId, choices))->Link(nullptr);
}

void OpenQuestionMenu(const std::string& title, uint32_t serial, uint16_t menuId,
                      std::span<const MenuChoice> choices) {
    (new StringPickerGump(title, serial, menuId, choices))->Link(nullptr);
}

// The constructor has already taken the modal slot and set the keyboard focus before the window is
// linked here.
void OpenTextEntry(const TextEntryRequest& request) {
    (new StringQueryGump(request))->Link(nullptr);
}
