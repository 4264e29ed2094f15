/*
 * Tests the bulletin board: its list of message lines with their threads, the request for a
 * message body, and the window that shows or composes a message. The fixture opens one board with
 * an empty send buffer; tests add messages and summaries to it, feed body packets straight to the
 * handler, and compare line positions, sent bytes in hex and pixels. The pending body request is
 * static and not tied to a window, so it has to be ended by an answer, a lapse, the loss of its
 * message or the closing of its board. Closed windows stay in the window list until
 * FlushClosedGumps, which is why tests flush before they look again.
 */
#include "core/hook_tables.h"
#include "net/account_session.h"
#include "net/packet_fields.h"
#include "platform/headless/headless_display.h"
#include "resources/unicode_font.h"
#include "testkit/fake_clock.h"
#include "testkit/hex_text.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/resize_gump.h"
#include "ui/thumb.h"
#include "windows/server/server_requested_windows.h"
#include "windows/social/bulletin_board_gump.h"
#include "windows/social/bulletin_board_handlers.h"
#include "world/container.h"
#include "world/game_window_requests.h"
#include "world/object_lookup.h"

#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t BoardSerial = 0x40000900u;
// Messages are numbered upwards from here. Replies take offsets that do not clash with the
// top-level messages of the same test.
constexpr uint32_t FirstMessage = 0x40000910u;

// Adds an open board to the book fixture, which already supplies the world, the demo fonts and the
// main connection with readable bytes.
class Bulletin : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        AddPlain(2170, 400, 350, 0x1084);
        AddPlain(5411, 10, 18, 0x2108);
        AddPlain(5401, 16, 16, 0x0001);
        AddPlain(55, 16, 16, 0x0055);
        AddPlain(56, 16, 16, 0x0056);
        AddPlain(2088, 10, 14, 0x0421);
        // Five pieces of the message window get the neighbouring colours 0x0C63 to 0x0C67, so the
        // pixel tests can leave the background out with one range check.
        AddPlain(2080, 280, 60, 0x0C63);
        AddPlain(2081, 280, 40, 0x0C64);
        AddPlain(2082, 280, 40, 0x0C65);
        AddPlain(2083, 280, 30, 0x0C66);
        AddPlain(2094, 20, 10, 0x0C67);
        // The two rules have colours of their own and known sizes, 200 by 2 and 40 by 3, so a
        // pixel count shows how far they are drawn.
        AddPlain(2091, 200, 2, 0x2222);
        AddPlain(2101, 40, 3, 0x3333);
        WriteArt();
        display_ = new platform::HeadlessDisplay();
        // The installed unique_ptr owns the display. display_ is a plain pointer to the same
        // object, kept to ask for its double-click time, and must not be deleted here.
        platform::InstallDisplay(std::unique_ptr<platform::Display>(display_));
        // The window framework closes an object's windows when the object leaves the world.
        TheGameWindowRequests().destroyGump = [](Gump* gump) {
            if (gump != nullptr) {
                gump->Close();
            }
        };
        std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "%s",
                      "Ann");
        // The board must exist before its window is opened, as the window is then found through
        // the board's own window reference. The cast gives null if another kind of window is
        // there.
        board_ = new Container(BoardSerial, 0x1E5E, 0, true);
        OpenBulletinBoard(board_, "Town");
        window_ = dynamic_cast<BulletinBoardGump*>(board_->window.Get());
        // Drops whatever opening the board has queued, so that the tests see just the bytes of
        // their own actions.
        ClearSent();
    }
    void TearDown() override {
        // The base teardown goes first because it closes the windows while the world objects they
        // show still exist.
        BookWindowFixture::TearDown();
        ResetProcessState();
    }
    // The message must be in the world, as the lookup result is used without a check. The flush
    // finishes the closing of windows tied to the message, so the board's lines can be checked
    // straight afterwards.
    static void DeleteMessage(uint32_t serial) {
        FindObjectBySerial(serial)->Release();
        FlushClosedGumps();
    }

    // Puts a message into the board without giving it a line in the window. Tests use this for a
    // parent whose summary has not come yet and for a body that was not asked for.
    DynamicObject* NewMessage(uint32_t serial) {
        auto* message = new DynamicObject(serial, 0xEB0, 0);
        Container::InsertChild(message, board_, 0, 0, 0);
        return message;
    }
    // A summary for the message; the parent is named by serial, 0 for a top-level message.
    BulletinLineGump* Summary(uint32_t serial, uint32_t parent) {
        // A message already in the world is reused, so a summary can follow NewMessage for the
        // same serial. The parent is looked up as an object, which may exist while it has no line
        // in the window.
        DynamicObject* message = FindObjectBySerial(serial);
        if (message == nullptr) {
            message = NewMessage(serial);
        }
        return window_->AddMessageLine(message, parent != 0 ? FindObjectBySerial(parent) : nullptr, "Bob",
                                       "Hello", "today");
    }
    // Clicks at x 40, to the right of the thread icon, so that the clicks ask for the body and do
    // not toggle the thread.
    static void DoubleClick(BulletinLineGump* line) {
        line->OnLButtonDown(40, 5);
        line->OnLButtonUp(40, 5);
        line->OnLButtonDown(40, 5);
        line->OnLButtonUp(40, 5);
    }
    static std::string SentHex() {
        const std::vector<uint8_t> bytes = Sent();
        return testkit::Hex(bytes.data(), bytes.size());
    }
    // Walks the window list from the front and returns the first open window of the wanted type,
    // or null. Windows that are closed but not yet flushed are still in the list and are passed
    // over.
    template <class Window> static Window* TopWindow() {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (auto* window = dynamic_cast<Window*>(gump); window != nullptr && !window->IsClosed()) {
                return window;
            }
        }
        return nullptr;
    }
    static PacketStatus Feed(const std::vector<uint8_t>& bytes) {
        PacketReader reader(bytes);
        return HandleBulletinPacket(reader);
    }
    // A body packet: the given lines, and poster, subject and time texts.
    static std::vector<uint8_t> BodyPacket(uint32_t message, const std::string& poster,
                                           const std::string& subject, const std::string& time,
                                           const std::vector<std::string>& lines) {
        // The two zeros after the packet number hold the place of the length, which is known once
        // the texts are in and is written at the end.
        std::vector<uint8_t> bytes{0x71, 0, 0, 2};
        // Writes the high byte first: 0x40000900 becomes 40 00 09 00.
        const auto u32 = [&](uint32_t value) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes.push_back(static_cast<uint8_t>(value >> shift));
            }
        };
        // The length byte includes the closing zero, so "Bob" is written as 04 42 6f 62 00. A text
        // may have 254 characters at most, or its length no longer fits the byte.
        const auto text = [&](const std::string& value) {
            bytes.push_back(static_cast<uint8_t>(value.size() + 1));
            bytes.insert(bytes.end(), value.begin(), value.end());
            bytes.push_back(0);
        };
        u32(BoardSerial);
        u32(message);
        text(poster);
        text(subject);
        text(time);
        bytes.insert(bytes.end(), {0, 0, 0, 0, 2, 0, 1, 0, 2, 0, 3, 0, 4});
        // The count is one byte, so a packet can announce up to 255 lines. It is written
        // separately from the lines, which lets a test cut the lines off while the count still
        // promises them.
        bytes.push_back(static_cast<uint8_t>(lines.size()));
        for (const std::string& line : lines) {
            text(line);
        }
        // The length field as the receiving side leaves it: in host order.
        bytes[1] = static_cast<uint8_t>(bytes.size());
        // Low byte first, unlike the serials: a packet of 300 bytes, 0x012C, gets 2C and then 01.
        bytes[2] = static_cast<uint8_t>(bytes.size() >> 8);
        return bytes;
    }
    // Puts place and visibility into one number: 177 is a line shown at 177, and -177 is a hidden
    // line that has its place there. This works because the tops in these tests are not 0.
    static std::vector<int32_t> Ys(const BulletinBoardGump& board) {
        std::vector<int32_t> ys;
        for (const BulletinLineGump* line : board.Lines()) {
            ys.push_back(line->IsVisible() ? line->Top() : -line->Top());
        }
        return ys;
    }

    platform::HeadlessDisplay* display_ = nullptr;
    Container* board_ = nullptr;
    // Belongs to the window framework. Once the board window is closed and flushed, the pointer
    // must not be used again.
    BulletinBoardGump* window_ = nullptr;
};

TEST_F(Bulletin, RepliesJoinTheirThreadAndExpandingMovesLaterLinesDown) {
    ASSERT_NE(window_, nullptr);
    EXPECT_STREQ(window_->GetName(), "bulletinboard gump");
    for (uint32_t i = 0; i < 7; ++i) {
        Summary(FirstMessage + i, 0);
    }
    // Lines start at 159 and are 18 pixels apart, so the seventh is at 159 + 6 * 18 = 267.
    EXPECT_EQ(Ys(*window_), (std::vector<int32_t>{159, 177, 195, 213, 231, 249, 267}));
    BulletinLineGump* parent = window_->Lines()[0];
    for (uint32_t i = 0; i < 3; ++i) {
        Summary(FirstMessage + 20 + i, FirstMessage);
    }
    EXPECT_EQ(parent->ThreadState(), BulletinLineGump::Collapsed);
    ASSERT_EQ(window_->Lines().size(), 10u);
    // The replies come straight after their parent, hidden, at the places they would take.
    EXPECT_EQ(window_->Lines()[1]->MessageSerial(), FirstMessage + 20);
    EXPECT_EQ(window_->Lines()[3]->MessageSerial(), FirstMessage + 22);
    EXPECT_EQ(window_->Lines()[4]->MessageSerial(), FirstMessage + 1);
    // The three hidden replies have the places 177, 195 and 213, yet the next top-level line is
    // also at 177: a collapsed thread takes up no room.
    EXPECT_EQ(Ys(*window_), (std::vector<int32_t>{159, -177, -195, -213, 177, 195, 213, 231, 249, 267}));

    parent->ToggleThread(3, 3);
    // The three replies now take 3 * 18 = 54 pixels. The line at 249 moves to 303 and is still
    // shown, while the last one goes from 267 to 321 and falls out of view.
    EXPECT_EQ(parent->ThreadState(), BulletinLineGump::Expanded);
    // Every later line moved down 54 pixels; the one passing 306 is hidden.
    EXPECT_EQ(Ys(*window_), (std::vector<int32_t>{159, 177, 195, 213, 231, 249, 267, 285, 303, -321}));
    EXPECT_EQ(window_->Lines()[1]->Left(), 129);

    parent->ToggleThread(30, 3);
    EXPECT_EQ(parent->ThreadState(), BulletinLineGump::Expanded) << "only the icon toggles";
    // Collapsing must give back exactly the places from before, including the last line, which
    // becomes visible again.
    parent->ToggleThread(3, 3);
    EXPECT_EQ(Ys(*window_), (std::vector<int32_t>{159, -177, -195, -213, 177, 195, 213, 231, 249, 267}));
}

TEST_F(Bulletin, AReplyBeforeItsParentStaysHiddenAtTheEnd) {
    // The parent exists as an object but has no line yet, so the reply below names a parent that
    // the window cannot find among its lines.
    NewMessage(FirstMessage);
    Summary(FirstMessage + 1, 0);
    Summary(FirstMessage + 5, FirstMessage);
    ASSERT_EQ(window_->Lines().size(), 2u);
    EXPECT_EQ(window_->Lines()[1]->MessageSerial(), FirstMessage + 5);
    EXPECT_FALSE(window_->Lines()[1]->IsVisible());
    // Its parent arriving later does not adopt it in its place, nor show it when expanded.
    Summary(FirstMessage, 0);
    // The late parent is added at index 2, after the waiting reply. A line counts as a reply of
    // its parent by being placed after it when it is added, so this parent has no replies.
    EXPECT_EQ(window_->Lines()[2]->ThreadState(), BulletinLineGump::NoReplies);
    EXPECT_FALSE(window_->Lines()[1]->IsVisible());
}

TEST_F(Bulletin, RemovingLinesKeepsThreadStatesAndTheFirstLine) {
    Summary(FirstMessage, 0);
    Summary(FirstMessage + 1, FirstMessage);
    Summary(FirstMessage + 2, 0);
    BulletinLineGump* parent = window_->Lines()[0];
    EXPECT_EQ(parent->ThreadState(), BulletinLineGump::Collapsed);
    // The message leaving the world takes its line along.
    DeleteMessage(FirstMessage + 1);
    ASSERT_EQ(window_->Lines().size(), 2u);
    EXPECT_EQ(parent->ThreadState(), BulletinLineGump::NoReplies) << "its last reply went";
    EXPECT_EQ(Ys(*window_), (std::vector<int32_t>{159, 177}));

    window_->ScrollDown();
    EXPECT_EQ(window_->FirstLine(), window_->Lines()[1]);
    // Scrolling down by one makes the second line the first shown, at 159. The line above it gets
    // 159 - 18 = 141 and is hidden.
    EXPECT_EQ(Ys(*window_), (std::vector<int32_t>{-141, 159}));
    window_->ScrollDown();
    EXPECT_EQ(window_->FirstLine(), window_->Lines()[1]) << "no line after the last";
    // The first line goes: the previous displayable line takes over.
    DeleteMessage(FirstMessage + 2);
    EXPECT_EQ(window_->FirstLine(), window_->Lines()[0]);
    EXPECT_EQ(Ys(*window_), (std::vector<int32_t>{159}));
    DeleteMessage(FirstMessage);
    EXPECT_EQ(window_->FirstLine(), nullptr);
    EXPECT_TRUE(window_->Lines().empty());
    window_->ScrollUp();
    // An empty board has no line to pick, both for a range of 0 and for a normal one, and the
    // first line must stay null.
    window_->OnScroll(5, 0, nullptr);
    window_->OnScroll(5, 10, nullptr);
    EXPECT_EQ(window_->FirstLine(), nullptr) << "scrolling an empty board changes nothing";
}

TEST_F(Bulletin, ThumbScrollingPicksALineAndSurvivesAZeroRange) {
    for (uint32_t i = 0; i < 12; ++i) {
        Summary(FirstMessage + i, 0);
    }
    // The range is 0 when the thumb has no room to move. Working out a share of it would divide by
    // zero, so the first line is chosen.
    window_->OnScroll(1, 0, nullptr);
    EXPECT_EQ(window_->FirstLine(), window_->Lines()[0]);
    window_->OnScroll(10, 10, nullptr);
    EXPECT_EQ(window_->FirstLine(), window_->Lines()[11]) << "the end of the range is the last line";
    // Halfway down the range picks index 6 of the 12 lines, and the full range picks index 11, not
    // 12, which would be past the end. The chosen line moves to the top place, 159, and those
    // before it are hidden.
    window_->OnScroll(5, 10, nullptr);
    EXPECT_EQ(window_->FirstLine(), window_->Lines()[6]);
    EXPECT_EQ(window_->Lines()[6]->Top(), 159);
    EXPECT_FALSE(window_->Lines()[5]->IsVisible());
}

TEST_F(Bulletin, ADoubleClickAsksForTheBodyOnceUntilItIsAnsweredOrLapses) {
    // The lapse of a request is measured in time, so the clock is faked to reach it in one step.
    testkit::FakeClock clock;
    Summary(FirstMessage, 0);
    Summary(FirstMessage + 1, FirstMessage);
    BulletinLineGump* reply = window_->Lines()[1];
    DoubleClick(reply);
    // Twelve bytes, 000c, with the board's serial and then the message's. The parent is not sent;
    // it is kept on this side for a later reply.
    EXPECT_EQ(SentHex(), "71000c034000090040000911");
    EXPECT_TRUE(BulletinBodyRequest::IsPending());
    EXPECT_EQ(BulletinBodyRequest::ParentSerial(), FirstMessage);
    ClearSent();
    // The first request is still open, so this double click is ignored and also leaves the
    // remembered parent as it was.
    DoubleClick(window_->Lines()[0]);
    EXPECT_TRUE(Sent().empty()) << "one request at a time";

    // The server never answers: the request lapses and reading works again.
    clock.Advance(BulletinBodyRequest::LapseMs);
    DoubleClick(window_->Lines()[0]);
    EXPECT_EQ(SentHex(), "71000c034000090040000910");
    // The new request replaces the lapsed one completely. This message is at the top level, so the
    // parent of the earlier reply must not remain.
    EXPECT_EQ(BulletinBodyRequest::ParentSerial(), 0u);

    // The body arrives: the request is answered and the window remembers the parent.
    ClearSent();
    EXPECT_EQ(Feed(BodyPacket(FirstMessage, "Bob", "Hello", "today", {"one"})), PacketStatus::Handled);
    EXPECT_FALSE(BulletinBodyRequest::IsPending());
    ASSERT_NE(TopWindow<BulletinMessageGump>(), nullptr);
    EXPECT_EQ(TopWindow<BulletinMessageGump>()->Serial(), 0u);

    // A body nobody asked for keeps no parent from an earlier request.
    DoubleClick(window_->Lines()[1]);
    ClearSent();
    // The open request is for the reply FirstMessage + 1, with FirstMessage as its parent. The
    // body that arrives is for another message, so its window must not take that parent, and the
    // open request ends as well.
    NewMessage(FirstMessage + 7);
    ASSERT_EQ(Feed(BodyPacket(FirstMessage + 7, "Eve", "Other", "now", {})), PacketStatus::Handled);
    EXPECT_EQ(TopWindow<BulletinMessageGump>()->Serial(), 0u);
    EXPECT_FALSE(BulletinBodyRequest::IsPending());

    // The requested message leaving the world ends its request too.
    DoubleClick(window_->Lines()[1]);
    EXPECT_TRUE(BulletinBodyRequest::IsPending());
    // A message that has left the world can no longer be answered for. If its request stayed open,
    // it would block reading of other messages until the lapse.
    DeleteMessage(FirstMessage + 1);
    EXPECT_FALSE(BulletinBodyRequest::IsPending());

    // And so does closing its board.
    DoubleClick(window_->Lines()[0]);
    EXPECT_TRUE(BulletinBodyRequest::IsPending());
    // A right click closes the board. The flush completes the closing before the request and the
    // board's children are checked.
    window_->OnRButtonUp(5, 5);
    FlushClosedGumps();
    EXPECT_FALSE(BulletinBodyRequest::IsPending());
    EXPECT_EQ(board_->CountChildren(), 0) << "the messages are sent again on the next opening";
}

TEST_F(Bulletin, ASingleClickTogglesAtTheIconAtOnceOrAfterTheDoubleClickTime) {
    testkit::FakeClock clock;
    Summary(FirstMessage, 0);
    Summary(FirstMessage + 1, FirstMessage);
    BulletinLineGump* parent = window_->Lines()[0];
    // At x 5 the click is on the icon, and the thread opens on button up, with no idle call or
    // waiting.
    parent->OnLButtonDown(5, 5);
    parent->OnLButtonUp(5, 5);
    EXPECT_EQ(parent->ThreadState(), BulletinLineGump::Expanded);
    parent->OnLButtonDown(30, 5);
    parent->OnLButtonUp(30, 5);
    // A click on the text is held back, as it may be the first half of a double click. Once the
    // time has passed, OnIdle settles it as a single click, which neither toggles the thread nor
    // asks for the body.
    clock.Advance(display_->DoubleClickTimeMs() + 1);
    parent->OnIdle();
    EXPECT_EQ(parent->ThreadState(), BulletinLineGump::Expanded) << "a click on the text toggles nothing";
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Bulletin, ComposingSendsTheSubjectAndBodyAndAReplyJoinsTheThread) {
    window_->Compose(0, {});
    auto* compose = TopWindow<BulletinMessageGump>();
    ASSERT_NE(compose, nullptr);
    EXPECT_TRUE(compose->IsComposing());
    EXPECT_EQ(board_->secondWindow.Get(), compose);
    // The second call returns to the window the board already holds in secondWindow, so a message
    // being written is not lost or doubled.
    window_->Compose(0, u"Other");
    EXPECT_EQ(TopWindow<BulletinMessageGump>(), compose) << "one compose window per board";
    compose->SubjectEntry()->SetText(u"Hi");
    // The focus goes to the message window itself and not to its subject entry, so the keys below
    // write into the body.
    SetKeyboardFocus(compose);
    for (char16_t c : std::u16string(u"ab")) {
        compose->OnKey(c);
    }
    compose->OnKey(KeyEnter);
    compose->OnKey(0x00E9);
    compose->Send();
    EXPECT_TRUE(compose->IsClosed());
    // Board, reply-to 0, "Hi", two lines "ab" and the two-byte e acute, each with its NUL.
    EXPECT_EQ(SentHex(), "710019054000090000000000"
                         "0348690002"
                         "03616200"
                         "03c3a900");
    FlushClosedGumps();
    ClearSent();

    Summary(FirstMessage, 0);
    Summary(FirstMessage + 1, FirstMessage);
    // The double click is needed although the body is fed by hand: the request remembers the
    // reply's parent, and the reading window gets it from there.
    DoubleClick(window_->Lines()[1]);
    ClearSent();
    ASSERT_EQ(Feed(BodyPacket(FirstMessage + 1, "Bob", "Hello", "today", {"x"})), PacketStatus::Handled);
    auto* reading = TopWindow<BulletinMessageGump>();
    ASSERT_NE(reading, nullptr);
    EXPECT_FALSE(reading->IsComposing());
    reading->Reply();
    auto* answer = TopWindow<BulletinMessageGump>();
    ASSERT_NE(answer, reading);
    EXPECT_EQ(answer->Serial(), FirstMessage) << "a reply to a reply joins the thread";
    EXPECT_EQ(answer->SubjectEntry()->GetText(), u"RE: Hello");
    answer->Send();
    // The subject "RE: Hello" is 9 characters and a zero byte, hence 0a. The last byte is the line
    // count: a body in which nothing was typed is sent as 0 lines, not as one empty line.
    EXPECT_EQ(SentHex(), "710018054000090040000910"
                         "0a52453a2048656c6c6f0000");
}

TEST_F(Bulletin, TheBodyEditorWrapsJoinsAndStopsAtItsLineLimit) {
    window_->Compose(0, {});
    auto* compose = TopWindow<BulletinMessageGump>();
    ASSERT_NE(compose, nullptr);
    SetKeyboardFocus(compose);
    // Eleven words of four letters with ten spaces make 54 characters, enough for two lines but
    // not for three.
    const std::u16string words = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";
    for (char16_t c : words) {
        compose->OnKey(c);
    }
    ASSERT_EQ(compose->LineCount(), 2);
    const std::u16string first = compose->Body()[0];
    const std::u16string second = compose->Body()[1];
    // The break falls between words; the one space there is not carried to the next line.
    EXPECT_EQ(words.substr(0, first.size()), first);
    EXPECT_EQ(words.substr(words.size() - second.size()), second);
    EXPECT_EQ(second.substr(0, 4), words.substr(words.size() - second.size(), 4));
    EXPECT_NE(second.front(), u' ');
    // The two lines may be one character short of the typed text, namely the space at the break;
    // losing more would mean lost letters.
    EXPECT_GE(first.size() + second.size() + 1, words.size());
    // The width functions measure in the font that is currently selected, so the body's font has
    // to be set before they are called.
    SetUnicodeFont(1);
    // The first bound allows one space to hang over the edge at the break. The second shows that
    // the next word would not have fitted, so the line was not broken too early.
    EXPECT_LE(UnicodeTextWidth(first.c_str()), BulletinMessageGump::WrapWidth + UnicodeCharWidth(u' '));
    EXPECT_GT(UnicodeTextWidth((first + second.substr(0, 4)).c_str()), BulletinMessageGump::WrapWidth);
    EXPECT_EQ(compose->CaretLine(), 1);
    EXPECT_EQ(compose->CaretColumn(), static_cast<int32_t>(second.size()))
        << "the caret moved with the last word";

    compose->OnKey(KeyHome);
    // The joined text is too wide and wraps at the same place again, so the lines look unchanged.
    // The caret shows that the join took place: it now stands at the end of the first line.
    compose->OnKey(KeyBackspace);
    EXPECT_EQ(compose->CaretLine(), 0);
    EXPECT_EQ(compose->CaretColumn(), static_cast<int32_t>(first.size()));
    EXPECT_EQ(compose->LineCount(), 2) << "what does not fit stays on the next line";
    EXPECT_EQ(compose->Body()[1], second);
    compose->OnKey(KeyDown);
    compose->OnKey(KeyEnd);
    // Enter at the end of the text adds an empty third line, and the backspace after it joins that
    // line away again, with the caret back at the end of the second.
    compose->OnKey(KeyEnter);
    EXPECT_EQ(compose->LineCount(), 3);
    EXPECT_EQ(compose->CaretLine(), 2);
    compose->OnKey(KeyBackspace);
    EXPECT_EQ(compose->LineCount(), 2);
    EXPECT_EQ(compose->CaretColumn(), static_cast<int32_t>(second.size()));

    // From 2 lines, 77 Enters reach the limit of 79, and the other 23 must do nothing.
    for (int i = 0; i < 100; ++i) {
        compose->OnKey(KeyEnter);
    }
    EXPECT_EQ(compose->LineCount(), 79);
    compose->OnKey(KeyPageDown);
    // The z's have no space to break at and run over the width of the last permitted line. The
    // text that would wrap is dropped, and the line keeps to 80 characters.
    for (int i = 0; i < 120; ++i) {
        compose->OnKey(u'z');
    }
    EXPECT_EQ(compose->LineCount(), 79) << "a wrap that would need an eightieth line drops the text";
    EXPECT_LE(compose->Body().back().size(), 80u);
    compose->OnScroll(3, 0, nullptr);
    compose->ScrollBy(-1000);
    EXPECT_EQ(compose->FirstShownLine(), 0);
}

TEST_F(Bulletin, HostileBodiesAreCutToTheirFields) {
    NewMessage(FirstMessage);
    // 250 characters and the zero byte still fit the one-byte length, so the packet is well formed
    // and has to be cut down by its reader, not refused.
    std::vector<std::string> lines(200, std::string(250, 'w'));
    const std::string longText(250, 't');
    ASSERT_EQ(Feed(BodyPacket(FirstMessage, longText, longText, longText, lines)), PacketStatus::Handled);
    auto* reading = TopWindow<BulletinMessageGump>();
    ASSERT_NE(reading, nullptr);
    ASSERT_EQ(reading->Body().size(), BulletinMessageGump::ReadLines);
    // Body lines keep 80 characters and the subject 79. The number of lines is limited apart from
    // that, to ReadLines out of the 200 sent.
    EXPECT_EQ(reading->Body()[0].size(), 80u);
    EXPECT_EQ(reading->Subject().size(), 79u);
    // A body that ends early is refused; nothing else opens.
    std::vector<uint8_t> cut = BodyPacket(FirstMessage, "a", "b", "c", {"one", "two"});
    // "two" takes 5 bytes: its length, three letters and a zero. Cutting them leaves a packet that
    // announces two lines and holds one.
    cut.resize(cut.size() - 5);
    EXPECT_EQ(Feed(cut), PacketStatus::Malformed);
    // The refused body must not open an empty window or replace the one already shown.
    EXPECT_EQ(TopWindow<BulletinMessageGump>(), reading);
    // A summary for a board without its window is dropped.
    window_->OnRButtonUp(5, 5);
    FlushClosedGumps();
    EXPECT_EQ(board_->window.Get(), nullptr);
}

TEST_F(Bulletin, TheMessagePictureShowsItsHeaderRulesAndBody) {
    NewMessage(FirstMessage);
    ASSERT_EQ(Feed(BodyPacket(FirstMessage, "Bob", "Hello", "today", {"first line", "", "third"})),
              PacketStatus::Handled);
    auto* reading = TopWindow<BulletinMessageGump>();
    ASSERT_NE(reading, nullptr);
    EXPECT_STREQ(reading->GetName(), "bbmsg gump");
    const Image16* shown = reading->CurrentPicture();
    ASSERT_NE(shown, nullptr);
    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        testkit::WriteFramePng(std::string(folder) + "/bulletin_message.png", shown->pixels, shown->width,
                               shown->height, shown->layout);
    }
    // Counts the pixels in a rectangle that pass a test; right and bottom are not included. The
    // test is a plain function pointer, so the lambdas given to it cannot capture anything.
    const auto count = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, bool (*test)(uint16_t)) {
        int n = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                n += test(shown->PixelAt(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const auto isRule = [](uint16_t pixel) { return pixel == 0x3333; };
    // Counts as text whatever is not empty, not one of the background colours 0x0C63 to 0x0C67 and
    // not a rule. Art in a new colour inside a measured area would be taken for text.
    const auto isText = [](uint16_t pixel) {
        return pixel != 0 && (pixel < 0x0C63 || pixel > 0x0C67) && pixel != 0x2222 && pixel != 0x3333;
    };
    // The body rule runs from 30 to 245, three rows high.
    EXPECT_EQ(count(0, 110, 280, 113, isRule), (245 - 30) * 3);
    EXPECT_EQ(count(0, 34, 280, 36, [](uint16_t pixel) { return pixel == 0x2222; }), 200 * 2);
    const int lineHeight = reading->LineHeight();
    EXPECT_GT(count(30, 120, 245, 120 + lineHeight, isText), 0) << "the first body line";
    // An empty line must keep its height. If it were skipped, "third" would move up into this
    // strip.
    EXPECT_EQ(count(30, 120 + lineHeight, 245, 120 + 2 * lineHeight, isText), 0) << "the empty second line";
    EXPECT_GT(count(30, 120 + 2 * lineHeight, 245, 120 + 3 * lineHeight, isText), 0) << "the third line";
    EXPECT_EQ(count(245, 120, 250, reading->BodyBottom(), isText), 0) << "the body stays in its rectangle";
    EXPECT_GT(count(30, 40, 245, 110, isText), 0) << "the header";
    // The background layer keeps no body text: the body is drawn on the display layer only.
    EXPECT_EQ(reading->LayerPicture(0)->PixelAt(30, 110), 0x3333);
}

TEST_F(Bulletin, TheMessageGripResizesTheHeightAndTheLowerControlsFollow) {
    NewMessage(FirstMessage);
    // Thirty lines are more than the window shows, so making it taller has further text to bring
    // into view.
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    ASSERT_EQ(Feed(BodyPacket(FirstMessage, "Bob", "Hello", "today", lines)), PacketStatus::Handled);
    auto* reading = TopWindow<BulletinMessageGump>();
    ASSERT_NE(reading, nullptr);
    const int32_t width = reading->Width();
    // Finds a direct child by its art number, or null. The loop below looks its controls up by
    // this after each resize and does not hold on to earlier pointers.
    const auto childWithArt = [&](int32_t art) -> Gump* {
        for (Gump* child = reading->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->ArtId() == art) {
                return child;
            }
        }
        return nullptr;
    };
    // Counts text pixels, not rows, between two heights of the body's width. It reads layer 1,
    // where the body is drawn, and leaves out background and rule colours in the same way as the
    // picture test.
    const auto textRows = [&](int32_t top, int32_t bottom) {
        const Image16* shown = reading->LayerPicture(1);
        int n = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = 30; x < 245; ++x) {
                const uint16_t pixel = shown->PixelAt(x, y);
                n += pixel != 0 && (pixel < 0x0C63 || pixel > 0x0C67) && pixel != 0x2222 && pixel != 0x3333;
            }
        }
        return n;
    };
    struct Case {
        const char* edge;
        int32_t dragTo;
        int32_t height;
    };
    // The order matters, as each case starts from the height the one before it left: first 420,
    // then 260, then 460. The second shrinks the window and the third has to grow it again from
    // its least height.
    const std::vector<Case> cases = {
        {"taller", 420, 420},
        {"not below the least height", 100, 260},
        {"not past 20 pixels above the game area's bottom", 2000, 480 - 20},
    };
    for (const Case& c : cases) {
        const int32_t oldBottom = reading->BodyBottom();
        Gump* grip = childWithArt(2094);
        ASSERT_NE(grip, nullptr) << c.edge;
        // A press and release on the grip brings up the resize band as a window of its own, which
        // then gets the drag and the final release.
        grip->OnLButtonDown(1, 1);
        grip->OnLButtonUp(1, 1);
        auto* band = TopWindow<ResizeGump>();
        ASSERT_NE(band, nullptr) << c.edge;
        // The drag also goes 50 pixels to the right, to show that the width does not follow.
        band->OnMouseDrag(width + 50, c.dragTo);
        band->OnLButtonUp(width + 50, c.dragTo);
        FlushClosedGumps();
        EXPECT_EQ(TopWindow<ResizeGump>(), nullptr) << c.edge;
        EXPECT_EQ(reading->Width(), width) << c.edge << ": the width stays";
        ASSERT_EQ(reading->Height(), c.height) << c.edge;
        // The body ends 60 pixels above the window's bottom edge: at 360 for a height of 420, at
        // 200 for 260 and at 400 for 460. The lower controls keep their own distances from the
        // same edge.
        EXPECT_EQ(reading->BodyBottom(), c.height - 10 - 50) << c.edge;
        EXPECT_EQ(reading->LayerPicture(1)->height, c.height) << c.edge;
        EXPECT_EQ(childWithArt(2094)->Top(), c.height - 10 - 3) << c.edge;
        EXPECT_EQ(childWithArt(2085)->Top(), c.height - 10 - 52) << c.edge;
        EXPECT_EQ(childWithArt(2180)->Top(), c.height - 10 - 24) << c.edge;
        EXPECT_EQ(childWithArt(2084)->Top(), 106) << c.edge << ": the upper arrow stays";
        // The lower rule is at the height less 58, two pixels below the end of the body, so at 362
        // for a window 420 high.
        EXPECT_EQ(reading->LayerPicture(1)->PixelAt(30, c.height - 10 - 48), 0x2222)
            << c.edge << ": the lower rule";
        const int32_t lowest = std::min(oldBottom, reading->BodyBottom());
        const int32_t highest = std::max(oldBottom, reading->BodyBottom());
        // When the window grows, the strip between the old and the new bottom must hold text. One
        // line height is left out at its lower end, where a line that does not fit whole may be
        // missing.
        if (reading->BodyBottom() > oldBottom) {
            EXPECT_GT(textRows(lowest, highest - reading->LineHeight()), 0) << c.edge << ": more lines show";
        }
        EXPECT_EQ(textRows(reading->BodyBottom(), c.height), 0)
            << c.edge << ": the body stays above its bottom";
        const auto* thumb = gump_cast<Thumb>(childWithArt(2088));
        ASSERT_NE(thumb, nullptr) << c.edge;
        EXPECT_EQ(thumb->Left(), 254) << c.edge;
        // The text has not been scrolled, so the thumb is at the top of its track. Its top, the
        // way it can travel and its own height then add up to the track's end, which must move
        // with the body: 360 at a height of 420.
        EXPECT_EQ(thumb->Top() + thumb->Range() + thumb->Height(), reading->BodyBottom())
            << c.edge << ": the track ends at the body's bottom";
    }
}

} // namespace
