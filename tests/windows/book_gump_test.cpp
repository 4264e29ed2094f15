/*
 * Drives the book window through the calls that clicks, keys and server packets lead to, and
 * checks the queued bytes, the page and caret positions, the held lines, the sounds and the drawn
 * pixels. The helpers open a window for one book object, act on it and turn its state into values
 * that compare easily. Queued bytes pile up in the main connection, so a test clears them before a
 * later step it wants to look at, while recorded sounds keep counting. Page 0 is the title page
 * with page 1 on its right, and later spreads have the even page on the left.
 */
#include "testkit/fake_clock.h"
#include "tests/net/server_packet.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "windows/books/book_gump.h"
#include "windows/books/book_handlers.h"
#include "windows/desktop/menu_bar_gump.h"
#include "windows/server/server_requested_windows.h"

#include <string>

namespace {

// Flat colours that differ from one another, so counting one colour in a rectangle tells which art
// is drawn there.
constexpr uint16_t BookColour = 0x1111;
constexpr uint16_t LeftCornerColour = 0x2222;
constexpr uint16_t RightCornerColour = 0x3333;
constexpr uint16_t NumberInk = BookGump::NumberColour;
// The demo fonts' glyphs are 6 pixels wide: 26 of them fill a line of 156 pixels.
constexpr size_t UnitsPerLine = 26;

// Reads two hex digits a byte, so "66000d" gives 0x66, 0x00, 0x0D. An odd last digit is dropped,
// because the loop needs a full pair, and std::stoi throws on a pair that does not start with a
// hex digit.
std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Builds the 13 bytes expected for one page: the length field 000d counts the whole packet,
// 40001234 is BookSerial, and the page number goes high byte first, so page 2 ends in 00 02 FF FF.
// A spread of two pages is expected as two such packets, not one with two pages.
std::vector<uint8_t> PageRequest(uint16_t page) {
    std::vector<uint8_t> bytes = Hex("66000d400012340001");
    bytes.push_back(static_cast<uint8_t>(page >> 8));
    bytes.push_back(static_cast<uint8_t>(page));
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    return bytes;
}

class BookWindows : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        // The book picture is 400 by 230 and a corner is 20 by 20, so a corner shown in full
        // counts 20 * 20 = 400 pixels of its colour and a hidden one counts 0.
        AddPlain(510, 400, 230, BookColour);
        AddPlain(511, 20, 20, LeftCornerColour);
        AddPlain(512, 20, 20, RightCornerColour);
        WriteArt();
        book = NewDynamicObject(BookSerial, 0x0FF0, 0);
    }
    // Looks the window up through the book object after opening it, so the result is whatever
    // window the book now has, and null if it has none.
    BookGump* Open(uint16_t pages, bool writable, bool editable = true, const std::string& title = "T",
                   int32_t form = 1) {
        OpenBookWindow(book, title, "A", pages, writable, editable, form);
        return FindBookWindow(book);
    }
    static void Press(BookGump* window, int32_t x, int32_t y) {
        window->OnLButtonDown(x, y);
        window->OnLButtonUp(x, y);
    }
    // Calls OnKey directly, so the text reaches the window whether or not it has the keyboard
    // focus. Control characters such as \b take the same path as letters.
    static void Type(Gump* window, std::u16string_view text) {
        for (char16_t c : text) {
            window->OnKey(c);
        }
    }
    // Returns an empty list both for a page that is not held and for a held page without lines; a
    // test that must tell these apart asks HeldPage itself.
    static std::vector<std::u16string> Lines(const BookGump* window, int32_t page) {
        const BookPage* held = window->HeldPage(page);
        return held != nullptr ? held->lines : std::vector<std::u16string>{};
    }
    // Gives the caret as page:line:column, with line and column counted from 0. "1:1:4" is page 1,
    // second line, after its fourth character.
    static std::string Caret(const BookGump* window) {
        return std::to_string(window->CaretPage()) + ":" + std::to_string(window->CaretLine()) + ":" +
               std::to_string(window->CaretColumn());
    }
    // Made afresh by SetUp for each test; the pointer is of use until the teardown resets the
    // world.
    DynamicObject* book = nullptr;
};

TEST_F(BookWindows, AReadOnlyBookAsksForTheShownPagesAsItTurns) {
    BookGump* window = Open(3, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Sent(), PageRequest(1)) << "the title spread shows page 1 only";
    EXPECT_EQ(Sounds(BookGump::PageSound), 1u);

    ClearSent();
    window->NextPage();
    EXPECT_EQ(window->LeftPage(), 2);
    EXPECT_EQ(Sent(), Joined({PageRequest(2), PageRequest(3)}));

    ClearSent();
    window->NextPage();
    EXPECT_EQ(window->LeftPage(), 2) << "pages 2 and 3 are the last spread";
    EXPECT_TRUE(Sent().empty());
    // No page text has arrived in this test, and coming back to the title spread asks for page 1 a
    // second time.
    window->PrevPage();
    EXPECT_EQ(window->LeftPage(), 0);
    EXPECT_EQ(Sent(), PageRequest(1)) << "page 0 is the title page and never asked for";
    // One sound for opening, one for the turn to page 2 and one for the turn back. The refused
    // turn past the last spread makes none.
    EXPECT_EQ(Sounds(BookGump::PageSound), 3u);
}

TEST_F(BookWindows, TheCornersTurnOnADelayedSingleClickAndTheNumbersFollowTheCount) {
    testkit::FakeClock clock;
    BookGump* window = Open(2, false);
    EXPECT_EQ(CountColour(*window, {380, 0, 400, 20}, RightCornerColour), 400);
    EXPECT_EQ(CountColour(*window, {0, 0, 20, 20}, LeftCornerColour), 0);

    Press(window, 390, 10);
    window->OnIdle();
    EXPECT_EQ(window->LeftPage(), 0) << "the click waits for the double-click time";
    // The clock is faked, so the wait is passed without sleeping. The turn itself is made by the
    // next OnIdle, not by the clock.
    clock.Advance(501);
    window->OnIdle();
    EXPECT_EQ(window->LeftPage(), 2);
    EXPECT_EQ(CountColour(*window, {0, 0, 20, 20}, LeftCornerColour), 400);
    EXPECT_EQ(CountColour(*window, {380, 0, 400, 20}, RightCornerColour), 0) << "no spread after 2 and 3";
    EXPECT_GT(CountColour(*window, {90, 195, 140, 225}, NumberInk), 0) << "page 2 is numbered";
    EXPECT_EQ(CountColour(*window, {280, 195, 330, 225}, NumberInk), 0) << "page 3 is beyond the count";
    EXPECT_FALSE(window->TitleEntry()->IsVisible());

    // A double click on the left corner jumps back to the title spread.
    window->OnLButtonDown(5, 5);
    window->OnLButtonUp(5, 5);
    // The clock has not moved since the first click, so this press makes the pair a double click.
    // OnIdle is not called afterwards: the jump must come from the clicks themselves.
    window->OnLButtonDown(5, 5);
    window->OnLButtonUp(5, 5);
    EXPECT_EQ(window->LeftPage(), 0);
    EXPECT_TRUE(window->TitleEntry()->IsVisible());
    WritePicture(*window, "book_title_spread.png");
}

TEST_F(BookWindows, ServerPagesAreCutToWhatThePageShowsAndStrayPagesAreIgnored) {
    BookGump* window = Open(2, false);
    // At 6 pixels a glyph this is 1200 pixels wide, far over the 156 of a line, so 26 characters
    // are left of the 200.
    const std::u16string wide(200, u'w');
    const std::vector<std::u16string> many(25, wide);
    // Page 0 is the title page and page 3 lies past the count of 2. Neither may create a held
    // page, even though page 3 is on screen in the last spread.
    SetBookPage(window, 0, many);
    SetBookPage(window, 3, many);
    EXPECT_EQ(window->HeldPage(0), nullptr);
    EXPECT_EQ(window->HeldPage(3), nullptr);
    SetBookPage(window, 1, many);
    const std::vector<std::u16string> lines = Lines(window, 1);
    ASSERT_EQ(lines.size(), static_cast<size_t>(window->LinesPerPage()));
    // The line count must come from whole lines, or the last one would be drawn past the page's
    // lower edge.
    EXPECT_LE(window->LinesPerPage() * window->LineHeight(), BookGump::PageHeight);
    for (const std::u16string& line : lines) {
        EXPECT_EQ(line.size(), UnitsPerLine) << "cut to the 156 pixels of a line in the font drawn";
    }
    WritePicture(*window, "book_read_only_page.png");
    // The rectangle is the text area of the right-hand page, 380 - 224 = 156 pixels wide, where
    // page 1 stands beside the title.
    EXPECT_GT(CountColour(*window, {224, 32, 380, 210}, static_cast<uint16_t>(BookGump::TextColour)), 0);
}

TEST_F(BookWindows, AHugePageCountSizesNothingAndAPageCountOfZeroTurnsNowhere) {
    BookGump* huge = Open(65535, true);
    EXPECT_EQ(huge->PageCount(), 65535);
    EXPECT_EQ(huge->HeldPage(1), nullptr);
    EXPECT_TRUE(Sent().empty()) << "a writable book is sent whole";
    // The highest page number equals the count, so it is still accepted. It is also the largest
    // value 16 bits hold, where a page number kept in 16 bits would wrap to 0 on the next step.
    SetBookPage(huge, 65535, std::vector<std::u16string>{u"end"});
    EXPECT_EQ(Lines(huge, 65535), std::vector<std::u16string>{u"end"});
    huge->Close();
    FlushClosedGumps();

    BookGump* empty = Open(0, true);
    empty->NextPage();
    EXPECT_EQ(empty->LeftPage(), 0);
    // This point lies on the right half of the title spread, where page 1 would be if the book had
    // one.
    Press(empty, 230, 40);
    Type(empty, u"x");
    EXPECT_EQ(empty->HeldPage(1), nullptr) << "there is no page to write on";
}

TEST_F(BookWindows, TheServersPagesPacketReachesTheOpenBookThroughItsHandler) {
    // The title and author fields have fixed sizes of 60 and 30 bytes, so the handler must stop at
    // the end of the text and not take the padding into the title.
    const ServerPacket header =
        ServerPacket(0x93).U32(BookSerial).U8(0).U8(0).U16(2).Fixed("Old Tales", 60).Fixed("Someone", 30);
    EXPECT_EQ(Feed(HandleBookHeaderPacket, header), PacketStatus::Handled);
    BookGump* window = FindBookWindow(book);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title(), u"Old Tales");
    // One page, number 1, with two lines that each end in a zero byte. The second line is 300
    // characters long and must come out as 26, so text from a packet is cut as in SetBookPage.
    const ServerPacket pages = ServerPacket(0x66, true)
                                   .U32(BookSerial)
                                   .U16(1)
                                   .U16(1)
                                   .U16(2)
                                   .Text("first")
                                   .U8(0)
                                   .Text(std::string(300, 'z'))
                                   .U8(0);
    EXPECT_EQ(Feed(HandleBookPagesPacket, pages), PacketStatus::Handled);
    EXPECT_EQ(Lines(window, 1), (std::vector<std::u16string>{u"first", std::u16string(UnitsPerLine, u'z')}));

    // A second header refreshes the open window instead of opening another.
    const ServerPacket again =
        ServerPacket(0x93).U32(BookSerial).U8(0).U8(0).U16(2).Fixed("New Tales", 60).Fixed("Another", 30);
    Feed(HandleBookHeaderPacket, again);
    EXPECT_EQ(FindBookWindow(book), window);
    EXPECT_EQ(window->Title(), u"New Tales");
    EXPECT_EQ(window->Author(), u"Another");
}

TEST_F(BookWindows, EditingKeysMoveTextAndCaretAcrossLinesAndPages) {
    BookGump* window = Open(4, true);
    const int32_t full = window->LinesPerPage();
    const std::u16string wideLine(UnitsPerLine, u'b');

    // Typing past a line's width wraps into the next line.
    Press(window, 230, 40);
    EXPECT_EQ(Caret(window), "1:0:0");
    Type(window, std::u16string(30, u'a'));
    EXPECT_EQ(Lines(window, 1), (std::vector<std::u16string>{std::u16string(26, u'a'), u"aaaa"}));
    EXPECT_EQ(Caret(window), "1:1:4");

    // Backspace at column 0 joins the line to the one above when it all fits.
    window->OnKey(KeyHome);
    window->OnKey(KeyBackspace);
    EXPECT_EQ(Lines(window, 1), (std::vector<std::u16string>{std::u16string(26, u'a'), u"aaaa"}))
        << "the join does not fit, so the rest goes back down";
    EXPECT_EQ(Caret(window), "1:0:26");
    window->OnKey(KeyDown);
    window->OnKey(KeyEnd);
    Type(window, u"\b\b\b\b");
    EXPECT_EQ(Lines(window, 1), (std::vector<std::u16string>{std::u16string(26, u'a'), u""}));
    window->OnKey(KeyBackspace);
    EXPECT_EQ(Lines(window, 1), (std::vector<std::u16string>{std::u16string(26, u'a')}));
    EXPECT_EQ(Caret(window), "1:0:26");

    // Backspace at line 0 of page 1 does nothing.
    window->OnKey(KeyHome);
    // The page before page 1 is the title page, which holds no text lines to join with.
    window->OnKey(KeyBackspace);
    EXPECT_EQ(Lines(window, 1), (std::vector<std::u16string>{std::u16string(26, u'a')}));
    EXPECT_EQ(Caret(window), "1:0:0");

    // Enter on the last line of a left page goes to line 0 of the right page.
    window->NextPage();
    Press(window, 40, 40);
    EXPECT_EQ(Caret(window), "2:0:0");
    for (int32_t i = 0; i < full - 1; ++i) {
        window->OnKey(KeyEnter);
    }
    EXPECT_EQ(Caret(window), "2:" + std::to_string(full - 1) + ":0");
    window->OnKey(KeyEnter);
    EXPECT_EQ(Caret(window), "3:0:0");
    EXPECT_EQ(window->LeftPage(), 2);

    // Backspace at line 0 of page 3 joins with the last line of page 2.
    Type(window, u"xy");
    window->OnKey(KeyHome);
    // The last line of page 2 is empty, so "xy" fits there whole. The caret lands at the seam,
    // column 0, and page 3 is left without lines.
    window->OnKey(KeyBackspace);
    EXPECT_EQ(Caret(window), "2:" + std::to_string(full - 1) + ":0");
    EXPECT_EQ(Lines(window, 2).back(), u"xy");
    EXPECT_TRUE(Lines(window, 3).empty());

    // Page Down from a page's last line goes to the facing page, and from a right page on to the next
    // spread; Page Up from a left page's line 0 comes back to the previous spread's right page.
    window->OnKey(KeyPageDown);
    EXPECT_EQ(window->CaretPage(), 3);
    // Page 3 has no lines now, so its first line also counts as its last and one key press is
    // enough to leave the page.
    window->OnKey(KeyPageDown);
    EXPECT_EQ(window->CaretPage(), 4);
    EXPECT_EQ(window->LeftPage(), 4);
    window->OnKey(KeyPageDown);
    EXPECT_EQ(window->CaretPage(), 4) << "there is no page 5";
    window->OnKey(KeyPageUp);
    EXPECT_EQ(window->CaretPage(), 3);
    EXPECT_EQ(window->LeftPage(), 2);

    // Up from line 0 of a right page goes to the left page's line after its last, or its last line.
    window->OnKey(KeyUp);
    // The caret went up to the last line because the Enters above filled page 2 with lines down to
    // its end; on a shorter page it would stop higher.
    EXPECT_EQ(Caret(window), "2:" + std::to_string(full - 1) + ":0");
    window->OnKey(KeyDown);
    EXPECT_EQ(Caret(window), "3:0:0");
    window->OnKey(KeyDown);
    EXPECT_EQ(Caret(window), "3:0:0") << "an empty right page has only its first line";
}

TEST_F(BookWindows, OverflowMovesOnToTheNextPageAndIsLostAfterTheLastPage) {
    BookGump* window = Open(2, true);
    const int32_t full = window->LinesPerPage();
    const std::u16string wideLine(UnitsPerLine, u'b');
    // Both pages are filled to the last character, so one typed character has to push text through
    // the rest of the book.
    SetBookPage(window, 1, std::vector<std::u16string>(static_cast<size_t>(full), wideLine));
    SetBookPage(window, 2, std::vector<std::u16string>(static_cast<size_t>(full), wideLine));

    // A character at the start of page 1's last line pushes that line's end onto page 2.
    Press(window, 230, 32 + (full - 1) * window->LineHeight() + 1);
    EXPECT_EQ(Caret(window), "1:" + std::to_string(full - 1) + ":0");
    Type(window, u"c");
    EXPECT_EQ(Lines(window, 1).back(), u"c" + wideLine.substr(0, UnitsPerLine - 1));
    // The b pushed off page 1 goes in front of page 2's first line and does not become a line of
    // its own, which would leave "b" alone here. Page 2 was full, so its own overflow has nowhere
    // to go and the line count stays the same.
    EXPECT_EQ(Lines(window, 2).front(), u"b" + wideLine.substr(0, UnitsPerLine - 1));
    EXPECT_EQ(Lines(window, 2).size(), static_cast<size_t>(full));

    // Typing at the end of the last line of the full last page keeps only what fits.
    window->NextPage();
    Press(window, 40, 32 + (full - 1) * window->LineHeight() + 1);
    window->OnKey(KeyEnd);
    // The caret stands at column 26 of a full line, with no line or page after it, so both
    // characters are dropped and the text before them is untouched.
    Type(window, u"zz");
    EXPECT_EQ(Lines(window, 2).back(), wideLine);
    EXPECT_EQ(Lines(window, 2).size(), static_cast<size_t>(full));
    for (const std::u16string& line : Lines(window, 2)) {
        EXPECT_LE(line.size(), BookPage::MaxLineUnits);
    }
}

TEST_F(BookWindows, AReadOnlyBookNeverTakesTheCaret) {
    BookGump* window = Open(2, false);
    SetBookPage(window, 1, std::vector<std::u16string>{u"fixed"});
    Press(window, 230, 40);
    EXPECT_EQ(KeyboardFocusGump(), nullptr);
    // The key is handed to the window without focus, so the text must be protected in the key
    // handling as well as by refusing the caret.
    Type(window, u"x");
    EXPECT_EQ(Lines(window, 1), std::vector<std::u16string>{u"fixed"});

    // This book is writable but not editable. Both flags must be set before a click gives the
    // window the keyboard.
    BookGump* notEditable = Open(2, true, false);
    ASSERT_NE(notEditable, window);
    Press(notEditable, 230, 40);
    EXPECT_EQ(KeyboardFocusGump(), nullptr);
}

TEST_F(BookWindows, ClosingSendsTheChangedHeaderThenOnlyTheChangedPagesOneAPacket) {
    BookGump* window = Open(3, true, true, "T", 1);
    // Text set this way counts as the server's and not as a change. Page 2 gets text here and must
    // still be missing from what closing sends.
    SetBookPage(window, 1, std::vector<std::u16string>{u"Hi"});
    SetBookPage(window, 2, std::vector<std::u16string>{u"Untouched"});
    Press(window, 230, 40);
    window->OnKey(KeyEnd);
    Type(window, u"!");
    window->TitleEntry()->OnKey(KeyEnd);
    window->TitleEntry()->OnKey('x');
    EXPECT_TRUE(Sent().empty());
    // A right click closes the window, and the changes go out at that moment; the check above
    // shows that editing alone queues nothing.
    window->OnRButtonUp(10, 10);

    // The header is 9 bytes, then 60 for the title and 30 for the author, 99 in total with no
    // length field. Short texts are padded with zeros.
    std::vector<uint8_t> header = Hex("934000123400000000");
    std::vector<uint8_t> title(60, 0);
    title[0] = 'T';
    title[1] = 'x';
    std::vector<uint8_t> author(30, 0);
    author[0] = 'A';
    // The length 0011 is 17 bytes: 13 up to and including the line count, then "Hi!" and its zero
    // byte. The three 0001 fields are one page, page number 1 and one line.
    const std::vector<uint8_t> page = Hex("66001140001234000100010001486921"
                                          "00");
    EXPECT_EQ(Sent(), Joined({header, title, author, page}));
    EXPECT_EQ(Sounds(BookGump::PageSound), 2u) << "opening and closing";
    EXPECT_EQ(book->attachedWindow.Get(), nullptr);
}

TEST_F(BookWindows, TheCountedHeaderFormAnswersWithTheCountedHeader) {
    // The last argument picks the header form. Form 2 answers with packet d4, whose texts carry
    // their own lengths, where form 1 pads them to fixed sizes.
    BookGump* window = Open(1, true, true, "T", 2);
    window->TitleEntry()->OnKey(KeyEnd);
    window->TitleEntry()->OnKey('x');
    window->NextPage();
    EXPECT_TRUE(Sent().empty()) << "a one-page book has no further spread";
    window->Close();
    // The length 0014 is 20 bytes: 11 of header, 5 for the title and 4 for the author. A text's
    // length includes its zero byte, so "Tx" is sent as 3 and "A" as 2.
    EXPECT_EQ(Sent(), Hex("d400144000123400000000"
                          "0003547800"
                          "00024100"));
}

} // namespace

namespace {

// The windows drawn with the demo installation's own art and fonts.
class DemoBookPictures : public windowstest::BookWindowFixture {};

TEST_F(DemoBookPictures, AnOpenBookShowsItsPagesOnTheDemoArt) {
    DynamicObject* book = NewDynamicObject(BookSerial, 0x0FF0, 0);
    OpenBookWindow(book, "Notes", "The Demo", 4, 1, 1, 1);
    BookGump* window = FindBookWindow(book);
    ASSERT_NE(window, nullptr);
    // The demo book has the same width as the plain art of the other tests, so the same page
    // rectangles can be used below.
    EXPECT_EQ(window->Width(), 400);
    window->NextPage();
    SetBookPage(window, 2, std::vector<std::u16string>{u"The left page", u"of the second spread."});
    SetBookPage(window, 3, std::vector<std::u16string>{u"And the right one."});
    // The two text areas are 38 to 194 and 224 to 380, both 156 pixels wide. The checks ask for a
    // least number of text pixels, not an exact one, so they do not depend on the shape of the
    // glyphs.
    EXPECT_GT(CountColour(*window, {38, 32, 194, 70}, static_cast<uint16_t>(BookGump::TextColour)), 20);
    EXPECT_GT(CountColour(*window, {224, 32, 380, 70}, static_cast<uint16_t>(BookGump::TextColour)), 20);
    EXPECT_GT(CountColour(*window, {90, 195, 140, 225}, static_cast<uint16_t>(BookGump::NumberColour)), 0);
    WritePicture(*window, "demo_book.png");
}

TEST_F(DemoBookPictures, ABookOpensBelowTheMenuBarNotUnderIt) {
    (new MenuBarGump())->Link(nullptr);
    // The menu bar has to be linked before the book opens, since the book's place is chosen on
    // opening. Its left edge stays at 0 and just its top moves down.
    DynamicObject* book = NewDynamicObject(BookSerial, 0x0FF0, 0);
    OpenBookWindow(book, "Notes", "The Demo", 4, 1, 1, 1);
    BookGump* window = FindBookWindow(book);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Left(), 0);
    EXPECT_EQ(window->Top(), 27);
}

} // namespace
