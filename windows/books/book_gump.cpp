/*
 * Shows a book as a spread of two pages and lets the player turn, read and, where allowed, edit
 * them. Pages count from 1 and the left one is even, so spread 0 holds the title beside page 1.
 * Page text arrives through SetPage into pages_; keys change it at the caret and mark the page
 * changed, and SendChanges sends marked pages and the header on a turn or on closing. RenderPage
 * paints the spread into layer picture 0, and Draw adds the caret on top. Text measuring depends
 * on the current font, so a UnicodeFontScope must be open around it.
 */
#include "windows/books/book_gump.h"

#include "core/call_hook.h"
#include "windows/server/server_requested_windows.h"

#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/utf_text.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "resources/unicode_font_scope.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/menu_bar_clearance.h"
#include "ui/mouse_capture.h"
#include "world/dynamic_object.h"
#include "world/sound_requests.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int32_t TextFont = 1;
// Both text areas are in window pixels and share top 32 and bottom 210, which lets row and
// overflow calculations serve either page.
constexpr Rect LeftArea{38, 32, 194, 210};
constexpr Rect RightArea{224, 32, 380, 210};
constexpr int32_t TitleUnitsKept = BookGump::TitleUnits - 1;
constexpr int32_t AuthorUnitsKept = BookGump::AuthorUnits - 1;

// Unicode font 1 for the scope: the book measures and draws its text in it.
uint16_t ScreenColour(const Image16& picture, int32_t colour) {
    // The colour constants are 555 values, so they are converted only when the picture stores 565
    // pixels.
    const auto value = static_cast<uint16_t>(colour);
    return picture.layout == PixelLayout::Rgb565 ? Convert555To565(value) : value;
}

// The UTF-8 text cut to at most maxBytes bytes, never inside a character.
std::string CutUtf8Bytes(std::string text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // text[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
    // cut would split a character, so it moves back. For bytes 61 C3 A9 and a limit of 2, A9 is a
    // continuation byte, end becomes 1 and only the 61 stays.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

// The limit counts UTF-16 units, not characters. Taking the smaller size matters because resize
// would otherwise pad a short text with null units.
std::u16string DecodeCut(const std::string& text, size_t units) {
    std::u16string wide = platform::Utf8ToUtf16(text);
    wide.resize(std::min(wide.size(), units));
    return wide;
}

void PlayBookSound() {
    CallHook(&SoundRequests::playSound, BookGump::PageSound, 0, 0, 0, 0, 0);
}

// Page 0, the title side of the first spread, counts as a left page too.
bool IsLeftPage(int32_t page) {
    return page % 2 == 0;
}

} // namespace

// Sets up the window's kinds, its owner and a first picture, but makes no entries and loads no
// art. That is why other methods check titleEntry_ for null.
BookGump::BookGump(int32_t x, int32_t y, int32_t width, int32_t height, DynamicObject* book)
    : Gump(x, y, book, 2, width, height), book_(book) {
    AddKind(GumpKind::BookGump);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("book gump");
    CreateLayerPicture(0);
}

// The size is known only from the art, so the shared constructor is given 0 by 0 and the bounds
// follow here. The line height must be measured before the entries are made, since their heights
// depend on it, and RenderPage comes after both.
BookGump::BookGump(int32_t x, int32_t y, int32_t art, DynamicObject* book, const std::string& title,
                   const std::string& author, uint16_t pageCount, bool writable, bool editable,
                   int32_t headerForm)
    : BookGump(x, y, 0, 0, book) {
    art_ = art;
    // Lets the object find its window; OnClosing takes the link back.
    if (book != nullptr) {
        book->attachedWindow = this;
    }
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    SetBounds(x, y, width, height);
    SetRowStride(width);
    // The first picture was made while the window had no size, so it is made again for the real
    // one.
    CreateLayerPicture(0);
    title_ = DecodeCut(title, TitleUnits);
    author_ = DecodeCut(author, AuthorUnits);
    pageCount_ = pageCount;
    writable_ = writable;
    editable_ = editable;
    headerForm_ = headerForm;
    {
        const UnicodeFontScope font(TextFont);
        int32_t textWidth = 0, textHeight = 0, third = 0;
        // The sample has a capital and a descender, so the height covers both. A result of 0
        // leaves lineHeight_ at its initial value and keeps it out of the division below.
        MeasureUnicodeText(u"Aq", &textWidth, &textHeight, &third);
        if (textHeight > 0) {
            lineHeight_ = textHeight;
        }
    }
    linesPerPage_ = std::clamp(PageHeight / lineHeight_, 1, static_cast<int32_t>(BookPage::MaxLines));
    const bool canEdit = writable_ && editable_;
    // The title entry is two lines high and wraps, while the author's has room for one line. Both
    // accept typing only when the book is writable and editable.
    titleEntry_ = new UnicodeInputControl(38, 62, 157, 2 * lineHeight_ + 8, EntryMode::Text, TitleUnitsKept,
                                          TextFont, 0, canEdit, false, false);
    titleEntry_->SetWrap(true);
    titleEntry_->SetReadOnly(!canEdit);
    titleEntry_->SetText(title_.substr(0, TitleUnitsKept));
    titleEntry_->Link(this);
    authorEntry_ = new UnicodeInputControl(38, 156, 157, lineHeight_ + 4, EntryMode::Text, AuthorUnitsKept,
                                           TextFont, 0, canEdit, false, false);
    authorEntry_->SetReadOnly(!canEdit);
    authorEntry_->SetText(author_.substr(0, AuthorUnitsKept));
    authorEntry_->Link(this);
    RenderPage();
    // The opening spread already shows page 1, so a read-only book asks for it at once. A writable
    // book sends no page requests, here or in ShowSpread, and relies on SetPage being called.
    if (!writable_ && pageCount_ >= 1 && book != nullptr) {
        PacketWriter packet;
        BuildBookPageRequestPacket(packet, book->Serial(), 1);
        SendPacket(packet);
    }
    PlayBookSound();
}

BookGump::~BookGump() {
    OnClosing();
}

// May run before destruction and then again from the destructor; closingDone_ makes the second
// call do nothing. The changes must go out before book_ is reset and pages_ is cleared, because
// SendChanges needs the serial from one and the text from the other.
void BookGump::OnClosing() {
    if (closingDone_) {
        return;
    }
    closingDone_ = true;
    SendChanges();
    PlayBookSound();
    // The object may have been given another window since, so the link is cleared only if it still
    // points here.
    if (DynamicObject* book = book_.Get(); book != nullptr && book->attachedWindow.Get() == this) {
        book->attachedWindow.Reset();
    }
    book_.Reset();
    pages_.clear();
    headerChanged_ = false;
}

// Searches from the front, so of several open windows for one book the frontmost is returned.
// Closed windows that are still listed are passed over.
BookGump* FindBookWindow(const DynamicObject* book) {
    for (Gump* gump : GumpsFrontToBack()) {
        if (auto* window = gump_cast<BookGump>(gump);
            window != nullptr && !window->IsClosed() && window->OwnerObject() == book) {
            return window;
        }
    }
    return nullptr;
}

// Looks without creating, so drawing a page that has not arrived adds no empty entry to pages_.
const BookPage* BookGump::HeldPage(int32_t page) const {
    const auto found = pages_.find(page);
    return found != pages_.end() ? &found->second : nullptr;
}

// Creates an empty page on first use, unlike HeldPage, and gives null outside 1 to pageCount_.
// Loops over following pages rely on that null to stop after the last page.
BookPage* BookGump::PageAt(int32_t page) {
    if (page < 1 || page > pageCount_) {
        return nullptr;
    }
    return &pages_[page];
}

int32_t BookGump::LineCount(int32_t page) {
    const BookPage* held = PageAt(page);
    return held != nullptr ? static_cast<int32_t>(held->lines.size()) : 0;
}

// The caller must have checked both numbers: a page out of range would dereference null, and the
// line index is not checked either.
std::u16string& BookGump::LineAt(int32_t page, int32_t line) {
    return PageAt(page)->lines[static_cast<size_t>(line)];
}

void BookGump::MarkChanged(int32_t page) {
    if (BookPage* held = PageAt(page)) {
        held->changed = true;
    }
}

void BookGump::SetPage(uint16_t page, std::span<const std::u16string> lines) {
    if (page < 1 || page > pageCount_) {
        return;
    }
    // A read-only book keeps only the pages of its spread.
    if (!writable_ && page != leftPage_ && page != leftPage_ + 1) {
        return;
    }
    BookPage& held = pages_[page];
    held.lines.clear();
    // The arriving text replaces what was held, local edits included, so nothing of this page is
    // left to send.
    held.changed = false;
    const UnicodeFontScope font(TextFont);
    for (const std::u16string& line : lines) {
        if (held.lines.size() >= static_cast<size_t>(linesPerPage_)) {
            break;
        }
        std::u16string kept = line.substr(0, BookPage::MaxLineUnits);
        // The line is cut first by unit count and then to what fits the width. A negative fit is
        // raised to 0, since as size_t it would ask for an enormous string.
        kept.resize(static_cast<size_t>(std::max(0, FindUnicodeTextFit(kept.c_str(), LineWidth + 1))));
        held.lines.push_back(std::move(kept));
    }
    // A writable book also stores pages outside the open spread, and those need no repaint.
    if (!writable_ || page == leftPage_ || page == leftPage_ + 1) {
        RenderPage();
    }
}

void BookGump::SetHeader(const std::string& title, const std::string& author) {
    title_ = DecodeCut(title, TitleUnitsKept);
    author_ = DecodeCut(author, AuthorUnitsKept);
    if (titleEntry_ != nullptr) {
        titleEntry_->SetText(title_);
        authorEntry_->SetText(author_);
    }
    RenderPage();
}

// Sends the header if it was edited, then one packet for each changed page. Flags are cleared as
// the packets go, so a second call without new edits sends nothing.
void BookGump::SendChanges() {
    DynamicObject* book = book_.Get();
    if (!writable_ || book == nullptr) {
        return;
    }
    if (headerChanged_ && titleEntry_ != nullptr) {
        title_ = titleEntry_->GetText();
        author_ = authorEntry_->GetText();
        // Here the limit counts UTF-8 bytes, though the entry counts UTF-16 units. A title made of
        // two-byte letters therefore keeps only about half as many letters as the entry accepts.
        const std::string title = CutUtf8Bytes(platform::Utf16ToUtf8(title_), TitleUnitsKept);
        const std::string author = CutUtf8Bytes(platform::Utf16ToUtf8(author_), AuthorUnitsKept);
        PacketWriter packet;
        if (headerForm_ == 1) {
            BuildBookHeaderPacket(packet, book->Serial(), title, author);
        } else {
            BuildBookHeaderPacketVariable(packet, book->Serial(), title, author);
        }
        SendPacket(packet);
        headerChanged_ = false;
    }
    for (auto& [number, page] : pages_) {
        if (!page.changed) {
            continue;
        }
        // These views point into the page's own strings, so the packet has to be built before the
        // lines can change.
        std::vector<std::u16string_view> lines(page.lines.begin(), page.lines.end());
        PacketWriter packet;
        BuildBookPagesPacket(packet, book->Serial(), static_cast<uint16_t>(number), lines);
        SendPacket(packet);
        page.changed = false;
    }
}

// The box starts at the given corner and takes its size from the art; its right and bottom edges
// are outside.
bool BookGump::ClickAtCorner(int32_t art, int32_t cornerX, int32_t cornerY, int32_t x, int32_t y) const {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return x >= cornerX && y >= cornerY && x < cornerX + width && y < cornerY + height;
}

void BookGump::DrawPageText(Painter& painter, const BookPage* page, int32_t left, int32_t top) {
    if (page == nullptr) {
        return;
    }
    const uint16_t colour = ScreenColour(*LayerPicture(0), TextColour);
    for (size_t line = 0; line < page->lines.size(); ++line) {
        const int32_t y = top + static_cast<int32_t>(line) * lineHeight_;
        if (y + lineHeight_ > LeftArea.bottom) {
            break;
        }
        DrawUnicodeText(painter, page->lines[line].c_str(), left, y, colour);
    }
}

void BookGump::RenderPage() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The keyed copies leave transparent pixels untouched, so old content has to be wiped first.
    // HitTestPixels also reads a 0 as a place where the window has no picture.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, art_, 0, 0);
    if (leftPage_ != 0) {
        DrawGumpArt(painter, Blit_CopyKeyed, art_ + 1, 0, 0);
    }
    // The same condition as in NextPage, so the forward corner shows just when there is a further
    // spread. With 4 pages it is drawn on spreads 0 and 2 but not on 4.
    if (leftPage_ + 1 < pageCount_) {
        int32_t width = 0, height = 0;
        GetGumpArtSize(art_ + 2, &width, &height);
        DrawGumpArt(painter, Blit_CopyKeyed, art_ + 2, Width() - width, 0);
    }
    const UnicodeFontScope font(TextFont);
    const uint16_t numberColour = ScreenColour(*picture, NumberColour);
    const bool titleSpread = leftPage_ == 0;
    if (titleSpread) {
        DrawUnicodeText(painter, u"by", 41, 132, numberColour);
    } else {
        DrawPageText(painter, HeldPage(leftPage_), LeftArea.left, LeftArea.top);
    }
    DrawPageText(painter, HeldPage(leftPage_ + 1), RightArea.left, RightArea.top);
    // Half the number's width is taken off the centre. The centres are the middles of the text
    // areas: (38 + 194) / 2 is 116 and (224 + 380) / 2 is 302.
    const auto drawNumber = [&](int32_t page, int32_t centre) {
        const std::u16string number = platform::Utf8ToUtf16(std::to_string(page));
        DrawUnicodeText(painter, number.c_str(), centre - UnicodeTextWidth(number.c_str()) / 2, 202,
                        numberColour);
    };
    if (leftPage_ >= 1 && leftPage_ <= pageCount_) {
        drawNumber(leftPage_, 116);
    }
    // With an even page count the last spread has no right page: for 4 pages, spread 4 would show
    // page 5, so that side stays without a number.
    if (leftPage_ + 1 <= pageCount_) {
        drawNumber(leftPage_ + 1, 302);
    }
    if (titleEntry_ != nullptr) {
        titleEntry_->SetVisible(titleSpread);
        authorEntry_->SetVisible(titleSpread);
    }
}

void BookGump::Draw(Painter& painter) {
    Gump::Draw(painter);
    // The caret is painted over the finished picture rather than into it, so gaining or losing the
    // keyboard focus needs no RenderPage.
    if (KeyboardFocusGump() != this || caretPage_ < 1 || !IsVisible()) {
        return;
    }
    const Rect& area = IsLeftPage(caretPage_) ? LeftArea : RightArea;
    const BookPage* page = HeldPage(caretPage_);
    int32_t x = area.left;
    const UnicodeFontScope font(TextFont);
    // On the empty row below the last line there is no text to measure, and the caret stays at the
    // area's left edge.
    if (page != nullptr && caretLine_ < static_cast<int32_t>(page->lines.size())) {
        x += UnicodeTextWidthN(caretColumn_, page->lines[static_cast<size_t>(caretLine_)].c_str());
    }
    const Rect screen = ScreenRect();
    DrawUnicodeText(painter, u"_", screen.left + x, screen.top + area.top + caretLine_ * lineHeight_ + 4,
                    ScreenColour(*LayerPicture(0), CaretColour));
}

bool BookGump::HitTest(int32_t x, int32_t y) const {
    return GumpSlots::HitTestTwoPictureWindow(*this, x, y);
}

void BookGump::ShowSpread(bool request) {
    const bool titleSpread = leftPage_ == 0;
    if (titleEntry_ != nullptr) {
        titleEntry_->SetVisible(titleSpread);
        authorEntry_->SetVisible(titleSpread);
    }
    // A read-only book drops its pages on each turn and asks for the visible ones again. The
    // spread is painted blank first, and SetPage repaints it as the replies come in.
    if (!writable_) {
        pages_.clear();
        DynamicObject* book = book_.Get();
        for (int32_t page : {static_cast<int32_t>(leftPage_), leftPage_ + 1}) {
            // Skips the side without a page: spread 0 asks only for page 1, and the last spread of
            // a 4-page book only for page 4.
            if (request && book != nullptr && page >= 1 && page <= pageCount_) {
                PacketWriter packet;
                BuildBookPageRequestPacket(packet, book->Serial(), static_cast<uint16_t>(page));
                SendPacket(packet);
            }
        }
    }
    RenderPage();
}

// Edits go out on every turn, so they do not wait for the window to close. leftPage must be even,
// or the left and right sides would be swapped for IsLeftPage.
void BookGump::TurnTo(uint16_t leftPage) {
    BringToFront(true);
    SendChanges();
    leftPage_ = leftPage;
    ShowSpread(true);
    PlayBookSound();
}

void BookGump::NextPage() {
    if (leftPage_ + 1 < pageCount_) {
        TurnTo(static_cast<uint16_t>(leftPage_ + 2));
    }
}

void BookGump::PrevPage() {
    if (leftPage_ != 0) {
        TurnTo(static_cast<uint16_t>(leftPage_ - 2));
    }
}

// Both corner areas react even when their art is not drawn; PrevPage and NextPage do the check and
// ignore a click at either end of the book.
void BookGump::OnPageClick(int32_t x, int32_t y) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art_ + 2, &width, &height);
    if (ClickAtCorner(art_ + 1, 0, 0, x, y)) {
        PrevPage();
    } else if (x >= Width() - width && x < Width() && y >= 0 && y < height) {
        NextPage();
    }
}

void BookGump::OnPageDoubleClick(int32_t x, int32_t y) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art_ + 2, &width, &height);
    if (ClickAtCorner(art_ + 1, 0, 0, x, y)) {
        if (leftPage_ != 0) {
            TurnTo(0);
        }
    } else if (x >= Width() - width && x < Width() && y >= 0 && y < height) {
        // Clearing the lowest bit gives the left page of the last spread: 5 pages lead to 4, 4
        // pages to 4, and a single page to the title spread 0.
        TurnTo(static_cast<uint16_t>(pageCount_ & ~1));
    }
}

void BookGump::PlaceCaret(int32_t x, int32_t y) {
    Gump* focus = KeyboardFocusGump();
    // A click on the page ends typing in the title or author, even in a book that cannot be
    // edited.
    if (focus != nullptr && (focus == titleEntry_ || focus == authorEntry_)) {
        ClearKeyboardFocus();
    }
    if (!writable_ || !editable_) {
        return;
    }
    int32_t page = -1;
    const Rect* area = nullptr;
    // On the title spread the left area belongs to the entries, so only a spread with a real left
    // page takes a caret there.
    if (x >= LeftArea.left && x < LeftArea.right && y >= LeftArea.top && y < LeftArea.bottom &&
        leftPage_ >= 1) {
        page = leftPage_;
        area = &LeftArea;
    } else if (x >= RightArea.left && x < RightArea.right && y >= RightArea.top && y < RightArea.bottom) {
        page = leftPage_ + 1;
        area = &RightArea;
    }
    if (area == nullptr || page > pageCount_) {
        return;
    }
    SetKeyboardFocus(this);
    const int32_t count = LineCount(page);
    // A click below the text lands on the row just after the last line, where typing starts a new
    // line. With a line height of 18, y = 100 gives (100 - 32) / 18 = 3, and a page of 2 lines
    // limits that to 2. On a full page that row does not exist, so the last line is taken.
    int32_t line = std::min((y - area->top) / lineHeight_, count);
    if (line >= linesPerPage_) {
        line = linesPerPage_ - 1;
    }
    caretPage_ = page;
    caretLine_ = std::max(line, 0);
    caretColumn_ = 0;
    if (caretLine_ < count) {
        const UnicodeFontScope font(TextFont);
        caretColumn_ = std::max(0, FindUnicodeTextFit(LineAt(page, caretLine_).c_str(), x - area->left));
    }
}

void BookGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    PlaceCaret(x, y);
    click_.pressed = true;
    click_.dragging = false;
    click_.pressX = x;
    click_.pressY = y;
    // A press while an earlier click is still waiting makes it a double click, which OnLButtonUp
    // carries out. A first press only starts the clock that OnIdle watches.
    if (clickCount_ == 1) {
        clickCount_ = 2;
    } else {
        clickCount_ = 1;
        click_.clickPending = true;
        click_.pressTime = CurrentTick();
    }
}

void BookGump::OnLButtonUp(int32_t x, int32_t y) {
    click_.pressed = false;
    // The press is over: kept, the pointer would take the next right click from every other window
    // to this one (a cast minimises the spellbook under it).
    ReleaseMouseCapture(this);
    // A release that ends a drag must not count as a click, or moving the window by its corner
    // would also turn the page.
    if (click_.dragging) {
        click_.dragging = false;
        clickCount_ = 0;
        click_.clickPending = false;
        return;
    }
    if (clickCount_ == 2) {
        clickCount_ = 0;
        click_.clickPending = false;
        OnPageDoubleClick(x, y);
    }
}

// A single click turns the page only after the double-click time has passed without a second
// press; acting sooner would turn a page before each jump to the first or last spread. If the
// button is still down by then, the press becomes a drag instead.
void BookGump::OnIdle() {
    if (clickCount_ != 1 ||
        ElapsedTicks(CurrentTick(), click_.pressTime) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    clickCount_ = 0;
    click_.clickPending = false;
    if (click_.pressed) {
        click_.dragging = true;
        return;
    }
    OnPageClick(click_.pressX, click_.pressY);
}

void BookGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!click_.pressed) {
        return;
    }
    if (!click_.dragging && GumpSlots::MovedPastDragThreshold(click_, x, y)) {
        click_.dragging = true;
        clickCount_ = 0;
        click_.clickPending = false;
    }
    if (click_.dragging) {
        // The coordinates are relative to the window, so the distance from the press point is how
        // far the window must move to bring that point back under the pointer.
        MoveBy(x - click_.pressX, y - click_.pressY, true);
    }
}

void BookGump::OnRButtonUp(int32_t, int32_t) {
    GumpSlots::CloseOnRightRelease(*this);
}

// Only notes that the header differs; SendChanges reads the text from the entries when it is sent.
void BookGump::OnChildChanged(Gump*) {
    headerChanged_ = true;
}

bool BookGump::LineFits(const std::u16string& line) const {
    return line.size() <= BookPage::MaxLineUnits && UnicodeTextWidth(line.c_str()) <= LineWidth;
}

// Chooses how many units stay on the line, preferring a word boundary and falling back to what
// fits by width. The space after the boundary stays on the upper line: in "hello world" a wrap
// point of 4 gives 5, the space makes it 6, and "world" moves down.
size_t BookGump::CutPoint(const std::u16string& line) const {
    const int32_t wrap = FindUnicodeWrapPoint(line.c_str(), LineWidth);
    size_t cut = 0;
    if (wrap >= 0) {
        cut = static_cast<size_t>(wrap) + 1;
        if (cut < line.size() && line[cut] == u' ') {
            ++cut;
        }
    } else if (wrap == -2) {
        cut = line.size();
    }
    if (cut == 0) {
        cut = static_cast<size_t>(std::max(1, FindUnicodeTextFit(line.c_str(), LineWidth + 1)));
    }
    cut = std::min(cut, BookPage::MaxLineUnits);
    // Keeps the cut inside the line, so for two or more units both parts have text and the
    // wrapping in WrapLine moves forward. The inner maximum keeps the upper bound from falling
    // below 1.
    return std::clamp<size_t>(cut, 1, std::max<size_t>(line.size(), 2) - 1);
}

// Moves the surplus of a line to the front of the next one, which may then be too long itself, so
// the loop follows the text down the page and on to later pages until a line fits.
void BookGump::WrapLine(int32_t page, int32_t line) {
    const UnicodeFontScope font(TextFont);
    while (BookPage* held = PageAt(page)) {
        if (line >= static_cast<int32_t>(held->lines.size()) ||
            LineFits(held->lines[static_cast<size_t>(line)])) {
            return;
        }
        std::u16string& text = held->lines[static_cast<size_t>(line)];
        const size_t cut = CutPoint(text);
        std::u16string rest = text.substr(cut);
        text.resize(cut);
        held->changed = true;
        // A caret exactly at the cut stays at the end of the upper line; one beyond it goes along
        // with the text. With a cut of 6, column 8 becomes column 2 below.
        const bool caretMoves =
            caretPage_ == page && caretLine_ == line && caretColumn_ > static_cast<int32_t>(cut);
        const int32_t movedColumn = caretColumn_ - static_cast<int32_t>(cut);
        int32_t nextPage = page;
        int32_t nextLine = line + 1;
        if (nextLine < static_cast<int32_t>(held->lines.size())) {
            held->lines[static_cast<size_t>(nextLine)].insert(0, rest);
        } else if (nextLine < linesPerPage_) {
            // Adding a line may move the strings in memory, so the text reference must not be used
            // after this point.
            held->lines.push_back(std::move(rest));
        } else if (BookPage* next = PageAt(page + 1)) {
            if (next->lines.empty()) {
                next->lines.emplace_back();
            }
            next->lines.front().insert(0, rest);
            next->changed = true;
            nextPage = page + 1;
            nextLine = 0;
        } else {
            // Text past the last page's room is lost.
            if (caretMoves) {
                caretColumn_ = static_cast<int32_t>(cut);
            }
            return;
        }
        // Done after the text has moved and both pages are marked, because CaretToPage may turn
        // the spread, and that sends the marked pages.
        if (caretMoves) {
            CaretToPage(nextPage, nextLine, movedColumn);
        }
        page = nextPage;
        line = nextLine;
    }
}

// Enter can leave a page one line too long. The last line then goes to the top of the next page,
// which may overflow in turn. On the book's last page the surplus line is removed and not kept.
void BookGump::PushLastLine(int32_t page) {
    while (BookPage* held = PageAt(page)) {
        if (static_cast<int32_t>(held->lines.size()) <= linesPerPage_) {
            return;
        }
        std::u16string last = std::move(held->lines.back());
        held->lines.pop_back();
        held->changed = true;
        BookPage* next = PageAt(page + 1);
        if (next == nullptr) {
            return;
        }
        next->lines.insert(next->lines.begin(), std::move(last));
        next->changed = true;
        ++page;
    }
}

// Closes the gap and, only if the page was full, pulls up the first line of the next page. The
// recursion then fills that page the same way and ends at the first page that had room, or where
// no following line exists.
void BookGump::RemoveLine(int32_t page, int32_t line) {
    BookPage* held = PageAt(page);
    if (held == nullptr || line >= static_cast<int32_t>(held->lines.size())) {
        return;
    }
    const bool wasFull = static_cast<int32_t>(held->lines.size()) >= linesPerPage_;
    held->lines.erase(held->lines.begin() + line);
    held->changed = true;
    BookPage* next = PageAt(page + 1);
    if (wasFull && next != nullptr && !next->lines.empty()) {
        held->lines.push_back(next->lines.front());
        RemoveLine(page + 1, 0);
    }
}

// The caret is set before any turn. An odd page opens the spread that starts one lower: page 5
// needs left page 4.
void BookGump::CaretToPage(int32_t page, int32_t line, int32_t column) {
    caretPage_ = page;
    caretLine_ = line;
    caretColumn_ = column;
    if (page != leftPage_ && page != leftPage_ + 1) {
        TurnTo(static_cast<uint16_t>(IsLeftPage(page) ? page : page - 1));
    }
}

// The caret may rest on the row after the last line while the page has room, at column 0. Moves
// between lines may keep a column that is too large for the new line, and it is brought back here.
void BookGump::ClampColumn() {
    const int32_t count = LineCount(caretPage_);
    caretLine_ = std::clamp(caretLine_, 0, std::min(count, linesPerPage_ - 1));
    const int32_t length =
        caretLine_ < count ? static_cast<int32_t>(LineAt(caretPage_, caretLine_).size()) : 0;
    caretColumn_ = std::clamp(caretColumn_, 0, length);
}

void BookGump::InsertCharacter(char16_t character) {
    {
        const UnicodeFontScope font(TextFont);
        if (!UnicodeFontHasGlyph(character)) {
            return;
        }
    }
    BookPage* held = PageAt(caretPage_);
    if (held == nullptr) {
        return;
    }
    // The caret is on the empty row below the text, so that line has to exist before the character
    // can go in. On a full page the character is ignored.
    if (caretLine_ >= static_cast<int32_t>(held->lines.size())) {
        if (static_cast<int32_t>(held->lines.size()) >= linesPerPage_) {
            return;
        }
        held->lines.emplace_back();
        caretLine_ = static_cast<int32_t>(held->lines.size()) - 1;
        caretColumn_ = 0;
    }
    ClampColumn();
    LineAt(caretPage_, caretLine_).insert(static_cast<size_t>(caretColumn_), 1, character);
    ++caretColumn_;
    held->changed = true;
    WrapLine(caretPage_, caretLine_);
}

// Inside a line this erases one unit. At column 0 the line is joined to the one above, which may
// be the last line of the previous page; at the very start of page 1 nothing happens.
void BookGump::Backspace() {
    const int32_t page = caretPage_;
    if (caretColumn_ > 0) {
        std::u16string& text = LineAt(page, caretLine_);
        text.erase(static_cast<size_t>(caretColumn_ - 1), 1);
        --caretColumn_;
        MarkChanged(page);
        return;
    }
    int32_t abovePage = page;
    int32_t aboveLine = caretLine_ - 1;
    if (caretLine_ == 0) {
        if (page <= 1) {
            return;
        }
        abovePage = page - 1;
        BookPage* previous = PageAt(abovePage);
        if (previous->lines.empty()) {
            previous->lines.emplace_back();
        }
        aboveLine = static_cast<int32_t>(previous->lines.size()) - 1;
    }
    const int32_t count = LineCount(page);
    const int32_t joinPoint = static_cast<int32_t>(LineAt(abovePage, aboveLine).size());
    // The caret's row holds no text yet, so there is nothing to join and the caret just moves to
    // the end of the line above.
    if (caretLine_ >= count) {
        CaretToPage(abovePage, aboveLine, joinPoint);
        return;
    }
    std::u16string joined = LineAt(abovePage, aboveLine) + LineAt(page, caretLine_);
    MarkChanged(abovePage);
    MarkChanged(page);
    // CaretToPage overwrites caretLine_, but the old line is still to be removed or emptied below.
    const int32_t line = caretLine_;
    CaretToPage(abovePage, aboveLine, joinPoint);
    const UnicodeFontScope font(TextFont);
    if (LineFits(joined)) {
        LineAt(abovePage, aboveLine) = std::move(joined);
        RemoveLine(page, line);
        return;
    }
    LineAt(abovePage, aboveLine) = std::move(joined);
    // The line is emptied rather than removed: when both are on one page, WrapLine puts the part
    // that does not fit back into it.
    LineAt(page, line).clear();
    WrapLine(abovePage, aboveLine);
}

// Splits the line at the caret: "abcd" at column 2 becomes "ab" and "cd". The column must not be
// past the line's end, since substr would throw.
void BookGump::Enter() {
    BookPage* held = PageAt(caretPage_);
    if (held == nullptr) {
        return;
    }
    if (caretLine_ >= static_cast<int32_t>(held->lines.size())) {
        held->lines.emplace_back();
    }
    std::u16string& text = held->lines[static_cast<size_t>(caretLine_)];
    // The tail is copied before the line is shortened, and the insertion below may move the
    // strings, so text is not used after it.
    std::u16string tail = text.substr(static_cast<size_t>(caretColumn_));
    text.resize(static_cast<size_t>(caretColumn_));
    held->lines.insert(held->lines.begin() + caretLine_ + 1, std::move(tail));
    held->changed = true;
    const int32_t page = caretPage_;
    PushLastLine(page);
    // From the page's last row the tail has just been pushed to the top of the next page, so the
    // caret follows it there. On the book's last page it stays on the shortened line.
    if (caretLine_ + 1 < linesPerPage_) {
        caretLine_ += 1;
        caretColumn_ = 0;
    } else if (page < pageCount_) {
        CaretToPage(page + 1, 0, 0);
    } else {
        ClampColumn();
    }
}

// Stops at the start of the page, where MoveUp and PageUpKey can still leave it.
void BookGump::MoveLeft() {
    if (caretColumn_ > 0) {
        --caretColumn_;
    } else if (caretLine_ > 0) {
        --caretLine_;
        caretColumn_ = static_cast<int32_t>(LineAt(caretPage_, caretLine_).size());
    }
}

void BookGump::MoveRight() {
    const int32_t count = LineCount(caretPage_);
    const int32_t length =
        caretLine_ < count ? static_cast<int32_t>(LineAt(caretPage_, caretLine_).size()) : 0;
    if (caretColumn_ < length) {
        // The caret may step on to the empty row after the last line if the page has room, but it
        // does not leave the page.
        ++caretColumn_;
    } else if (caretLine_ < count && caretLine_ + 1 < linesPerPage_) {
        ++caretLine_;
        caretColumn_ = 0;
    }
}

// Crosses only from the right page to the left one of the same spread, so it does not turn pages.
// It arrives on the free row below the left page's text, or on the last line if that page is full.
// The column is kept for ClampColumn to correct.
void BookGump::MoveUp() {
    if (caretLine_ > 0) {
        --caretLine_;
        return;
    }
    if (IsLeftPage(caretPage_) || caretPage_ - 1 < 1) {
        return;
    }
    const int32_t count = LineCount(caretPage_ - 1);
    CaretToPage(caretPage_ - 1, count < linesPerPage_ ? count : count - 1, caretColumn_);
}

void BookGump::MoveDown() {
    const int32_t count = LineCount(caretPage_);
    if (caretLine_ < count && caretLine_ + 1 < linesPerPage_) {
        ++caretLine_;
        return;
    }
    if (IsLeftPage(caretPage_) && caretPage_ + 1 <= pageCount_) {
        CaretToPage(caretPage_ + 1, 0, caretColumn_);
    }
}

// The first press goes to the top line, the next one to the page before. From a left page that
// means the previous spread: page 4 leads to page 3 and opens spread 2.
void BookGump::PageUpKey() {
    if (caretLine_ != 0) {
        caretLine_ = 0;
    } else if (!IsLeftPage(caretPage_) && caretPage_ - 1 >= 1) {
        CaretToPage(caretPage_ - 1, 0, caretColumn_);
    } else if (IsLeftPage(caretPage_) && caretPage_ >= 2) {
        CaretToPage(caretPage_ - 1, 0, caretColumn_);
    }
}

// Mirrors PageUpKey with last lines: first to the end of this page, then to the last line of the
// next one, turning the spread when leaving a right page.
void BookGump::PageDownKey() {
    const int32_t last = std::max(LineCount(caretPage_) - 1, 0);
    if (caretLine_ != last) {
        caretLine_ = last;
    } else if (caretPage_ + 1 <= pageCount_) {
        CaretToPage(caretPage_ + 1, std::max(LineCount(caretPage_ + 1) - 1, 0), caretColumn_);
    }
}

// Keys work only while the caret is on an existing page. The handlers may leave the column too
// large and do not repaint at the end, so both are settled once after the switch.
void BookGump::OnKey(int key) {
    if (!writable_ || !editable_ || PageAt(caretPage_) == nullptr) {
        return;
    }
    switch (key) {
    case KeyBackspace:
        Backspace();
        break;
    case KeyEnter:
        Enter();
        break;
    // Deleting forward is a step right followed by Backspace: in "abc" at column 1 the caret goes
    // to 2 and the "b" is erased. If the caret cannot move there is nothing ahead on the page, and
    // Backspace must not run, or it would erase the character before.
    case KeyDelete: {
        const int32_t page = caretPage_, line = caretLine_, column = caretColumn_;
        MoveRight();
        if (caretPage_ != page || caretLine_ != line || caretColumn_ != column) {
            Backspace();
        }
        break;
    }
    case KeyHome:
        caretColumn_ = 0;
        break;
    case KeyEnd:
        caretColumn_ = caretLine_ < LineCount(caretPage_)
                           ? static_cast<int32_t>(LineAt(caretPage_, caretLine_).size())
                           : 0;
        break;
    case KeyLeft:
        MoveLeft();
        break;
    case KeyRight:
        MoveRight();
        break;
    case KeyUp:
        MoveUp();
        break;
    case KeyDown:
        MoveDown();
        break;
    case KeyPageUp:
        PageUpKey();
        break;
    case KeyPageDown:
        PageDownKey();
        break;
    default:
        // Codes from E000 to F8FF, Unicode's private use area, are not inserted. The font decides
        // about the rest in InsertCharacter.
        if (key >= 32 && key < 0xE000) {
            InsertCharacter(static_cast<char16_t>(key));
        } else if (key >= 0xF900 && key <= 0xFFFF) {
            InsertCharacter(static_cast<char16_t>(key));
        }
        break;
    }
    ClampColumn();
    RenderPage();
}

// The window comes in as a plain Gump, and one of another kind is left alone.
void UpdateBookHeader(Gump* window, const std::string& title, const std::string& author) {
    if (auto* book = gump_cast<BookGump>(window)) {
        book->SetHeader(title, author);
    }
}

void OpenBookWindow(DynamicObject* book, const std::string& title, const std::string& author,
                    uint16_t pageCount, uint8_t writable, uint8_t editable, int32_t headerForm) {
    // With art 510 the page corners come from 511 and 512. The position of 0, 0 is temporary,
    // until the window is placed below the menu bar.
    auto* window =
        new BookGump(0, 0, 510, book, title, author, pageCount, writable != 0, editable != 0, headerForm);
    window->Link(nullptr);
    PlaceBelowMenuBar(*window);
}

void SetBookPage(Gump* window, uint16_t page, std::span<const std::u16string> lines) {
    if (auto* book = gump_cast<BookGump>(window)) {
        book->SetPage(page, lines);
    }
}

// Stricter than HitTest: the point must also lie on a painted pixel, so clear parts around the
// book do not count. A minimised window is tested against picture 1.
bool BookGump::HitTestPixels(int32_t x, int32_t y) const {
    if (!GumpSlots::HitTestTwoPictureWindow(*this, x, y)) {
        return false;
    }
    const Image16* picture = LayerPicture(IsMinimised() ? 1 : 0);
    return picture != nullptr && x < picture->width && y < picture->height && picture->PixelAt(x, y) != 0;
}
