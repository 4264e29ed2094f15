/*
 * Opens the windows a server can ask for, a picture menu, a question menu and a text prompt, and
 * operates them with mouse, keys and direct calls. An opening function puts its window at the
 * front of GumpList, where the tests pick it up. Choosing or cancelling writes a reply packet,
 * whose bytes are compared through Sent(), so ClearSent is called between replies. The small
 * pictures written during set-up fix the widths on which the coordinates in the tests depend.
 */
#include "platform/events.h"
#include "resources/art_entries.h"
#include "testkit/index_writer.h"
#include "testkit/rle_art_writer.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"
#include "ui/window_list_state.h"
#include "windows/server/server_menus.h"
#include "windows/server/server_requested_windows.h"

#include <climits>

namespace {

constexpr uint16_t Wide = 0x0EED;   // 44 pixels wide
constexpr uint16_t Narrow = 0x0EEE; // 20 pixels wide
// Gets no picture in the set-up, so drawing and hit-testing must cope with its absence.
constexpr uint16_t Missing = 0x0EEF;

class ServerMenus : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        testkit::IndexWriter art;
        // Item pictures are stored at 0x4000 plus the graphic, so this is graphic 0, the 30 pixel
        // wide picture that stands in for a missing one.
        art.Add(0x4000, testkit::EncodeRleArt(30, 20, std::vector<uint16_t>(600, 0x0300)));
        art.Add(0x4000 + Wide, testkit::EncodeRleArt(44, 30, std::vector<uint16_t>(44 * 30, 0x03E0)));
        art.Add(0x4000 + Narrow, testkit::EncodeRleArt(20, 30, std::vector<uint16_t>(20 * 30, 0x001F)));
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        AddPlain(2320, 300, 130, 0x0C63);
        for (int32_t piece = 5100; piece <= 5108; ++piece) {
            AddPlain(piece, 10, 10, 0x0C64);
        }
        for (const int32_t art : {5002, 5003, 5200, 5201, 5042, 5043}) {
            AddPlain(art, 20, 20, static_cast<uint16_t>(art));
        }
        AddPlain(1140, 350, 230, 0x0C65);
        for (int32_t piece = 1141; piece <= 1149; ++piece) {
            AddPlain(piece, 60, 20, static_cast<uint16_t>(piece));
        }
        WriteArt();
        // Comes after the files are written, so that entries remembered from before do not hide
        // the new pictures.
        ForgetArtEntries();
    }
    void TearDown() override {
        // Drops the remembered entries before the base fixture is torn down, so they do not pass
        // to the next test.
        ForgetArtEntries();
        BookWindowFixture::TearDown();
    }
    // Builds the reply to a menu opened with serial 9 and menu id 4. Choices count from 1, and an
    // index of 0 with zero graphic and hue means cancelled. Just the low byte of the index is
    // written, so it must stay below 256.
    static std::vector<uint8_t> MenuReply(uint16_t index, uint16_t graphic, uint16_t hue) {
        return {0x7D,
                0,
                0,
                0,
                9,
                0,
                4,
                0,
                static_cast<uint8_t>(index),
                static_cast<uint8_t>(graphic >> 8),
                static_cast<uint8_t>(graphic),
                static_cast<uint8_t>(hue >> 8),
                static_cast<uint8_t>(hue)};
    }
    // Yields null if the window in front is not a picture menu, so a test should check the result
    // before relying on it.
    static ObjPickerGump* OpenPicker(std::vector<MenuChoice> choices) {
        OpenObjectPickerMenu("Pick one", 9, 4, choices);
        return dynamic_cast<ObjPickerGump*>(GumpList().front);
    }
};

TEST_F(ServerMenus, PicturesAreFoundByTheWidthsTheStripDrawsWith) {
    ObjPickerGump* picker = OpenPicker({{Wide, 0, "wide"}, {Missing, 0, "missing"}, {Narrow, 5, "narrow"}});
    ASSERT_NE(picker, nullptr);
    struct Case {
        int32_t x;
        int32_t entry;
    } cases[] = {
        {40, 0},  {83, 0},  {84, -1},  // exactly on the boundary: no entry
        {85, 1},  {113, 1}, {114, -1}, // the missing picture shows graphic 0's, 30 wide
        {120, 2}, {133, 2}, {134, -1}, {200, -1}, {39, -1},
    };
    // The strip starts at x 40. Widths of 44, 30 and 20 put the boundaries at 84, 114 and 134, and
    // a point exactly on one of them belongs to no picture.
    for (const Case& c : cases) {
        EXPECT_EQ(picker->EntryAtPoint(c.x, 60), c.entry) << c.x;
    }
    EXPECT_EQ(picker->EntryAtPoint(50, 46), -1) << "above the strip";
    EXPECT_EQ(picker->EntryAtPoint(50, 91), 0) << "the strip's edges belong to it";
    picker->OnMouseHover(50, 60);
    EXPECT_EQ(picker->NameLine()->GetText(), "wide");
    // Moving on to an empty part of the strip clears the name instead of keeping the last one.
    picker->OnMouseHover(200, 60);
    EXPECT_EQ(picker->NameLine()->GetText(), "");
    // The strip is dark behind the pictures and shows the first picture's colour.
    EXPECT_EQ(picker->LayerPicture(0)->PixelAt(41, 60), 0x03E0);
    // The first picture does not reach up to y 50, so the pixel there matches the background at x
    // 200, which lies beyond the last picture.
    EXPECT_EQ(picker->LayerPicture(0)->PixelAt(41, 50), picker->LayerPicture(0)->PixelAt(200, 60));
}

TEST_F(ServerMenus, SlidingRightPastAFortyFourPixelPictureTakesFiveSteps) {
    ObjPickerGump* picker = OpenPicker({{Wide, 0, "a"}, {Narrow, 0, "b"}, {Narrow, 0, "c"}});
    ObjPickerGump::ScrollRight(picker);
    ASSERT_TRUE(picker->IsScrolling());
    std::vector<int32_t> offsets{picker->SlideOffset()};
    // The limit of 20 ends the loop even if the slide does not stop by itself, so a failure shows
    // up as a wrong list and not as a hang.
    while (picker->IsScrolling() && offsets.size() < 20) {
        picker->Animate();
        offsets.push_back(picker->SlideOffset());
    }
    // The slide starts at 1 and grows by 9 per step; 46 is the first value past the picture's 44
    // pixels and ends it.
    EXPECT_EQ(offsets, (std::vector<int32_t>{1, 10, 19, 28, 37, 46}));
    EXPECT_EQ(picker->FirstShown(), 1);
    EXPECT_EQ(picker->EntryAtPoint(45, 60), 1);

    ObjPickerGump::ScrollLeft(picker);
    // Going left, the first picture changes at once and the offset runs down from 43 to bring it
    // into view.
    EXPECT_EQ(picker->FirstShown(), 0);
    EXPECT_EQ(picker->SlideOffset(), 43);
    EXPECT_EQ(picker->EntryAtPoint(45, 60), -1) << "nothing is picked while sliding";
    int steps = 0;
    while (picker->IsScrolling() && steps < 20) {
        picker->Animate();
        ++steps;
    }
    EXPECT_EQ(steps, 5) << "43, 34, 25, 16, 7, then -2";
    ObjPickerGump::ScrollLeft(picker);
    EXPECT_FALSE(picker->IsScrolling()) << "the first picture is already first";
}

TEST_F(ServerMenus, ADoubleClickChoosesAndEveryEndAnswers) {
    ObjPickerGump* picker = OpenPicker({{Wide, 7, "a"}, {Narrow, 0x21, "b"}});
    SetMouseCapture(picker);
    // The second picture covers x 84 to 104, so 100 hits it. Its place in the list is 1, which the
    // reply gives as 2.
    picker->OnLButtonDown(100, 60);
    picker->OnLButtonUp(100, 60);
    EXPECT_EQ(MouseCaptureGump(), nullptr) << "a single click gives the pointer back";
    picker->OnLButtonDown(100, 60);
    picker->OnLButtonUp(100, 60);
    // The second press and release on the same picture count as a double click and close the
    // window. The object can still be read after closing.
    EXPECT_TRUE(picker->IsClosed());
    EXPECT_EQ(Sent(), MenuReply(2, Narrow, 0x21)) << "the graphic and hue as the packet gave them";

    ClearSent();
    ObjPickerGump* closed = OpenPicker({{Wide, 0, "a"}});
    // Closing without a choice must also answer, here with index 0.
    closed->Close();
    EXPECT_EQ(Sent(), MenuReply(0, 0, 0)) << "closed without a choice";

    DestroyAllConnections();
    ObjPickerGump* offline = OpenPicker({{Wide, 0, "a"}});
    offline->Close();
    // The connection is restored before Sent() is read and before the fixture is torn down.
    CreateMainConnection();
    EXPECT_TRUE(Sent().empty()) << "nothing is sent without a game connection";
}

TEST_F(ServerMenus, QuestionMenuKeepsOneToggleOnAndAnswersTheChosenOne) {
    const std::vector<MenuChoice> choices{{0, 0, "Yes"}, {0x123, 0, "No"}, {0, 0, "Maybe"}};
    OpenQuestionMenu("Are you sure?", 9, 4, choices);
    auto* picker = dynamic_cast<StringPickerGump*>(GumpList().front);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(TheWindowList().ModalGump.Get(), picker);
    ASSERT_EQ(picker->ToggleCount(), 3u);

    // Accepting without a choice leaves the menu open and sends nothing. A message box takes over
    // the modal place, and the test closes that box before going on.
    StringPickerGump::Accept(picker);
    EXPECT_FALSE(picker->IsClosed()) << "nothing chosen yet";
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(TheWindowList().ModalGump.Get(), picker) << "the message box asks for a choice";
    TheWindowList().ModalGump.Get()->Close();

    ToggleControl* no = picker->Toggle(1);
    // Two full clicks on the same toggle: the second must not switch it off, or the menu could end
    // up without a choice again.
    no->OnLButtonDown(1, 1);
    no->OnLButtonUp(1, 1);
    no->OnLButtonDown(1, 1);
    no->OnLButtonUp(1, 1);
    EXPECT_TRUE(no->IsChecked()) << "clicking a toggle that is on leaves it on";
    picker->Toggle(2)->OnLButtonDown(1, 1);
    picker->Toggle(2)->OnLButtonUp(1, 1);
    // Turning on the third toggle switched this one off, so at most one choice is on when the menu
    // is accepted.
    EXPECT_FALSE(no->IsChecked());
    picker->Toggle(1)->OnLButtonDown(1, 1);
    picker->Toggle(1)->OnLButtonUp(1, 1);
    StringPickerGump::Accept(picker);
    EXPECT_TRUE(picker->IsClosed());
    // The second choice is answered as index 2 with the graphic from its own entry, 0x123.
    EXPECT_EQ(Sent(), MenuReply(2, 0x123, 0));
    EXPECT_NE(TheWindowList().ModalGump.Get(), picker);

    ClearSent();
    OpenQuestionMenu("Again?", 9, 4, choices);
    GumpList().front->OnRButtonUp(1, 1);
    EXPECT_EQ(Sent(), MenuReply(0, 0, 0)) << "the right button cancels";
}

TEST_F(ServerMenus, TheTextPromptRepliesWithItsEntry) {
    TextEntryRequest request{7, 0x0102, "How many?", 1, 2, 100, "Give a number"};
    OpenTextEntry(request);
    auto* prompt = dynamic_cast<StringQueryGump*>(GumpList().front);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Left(), 121);
    EXPECT_FALSE(prompt->IsClosedByCloseAll());
    ASSERT_NE(prompt->Entry(), nullptr);
    // The entry has the keyboard focus as soon as the window opens, so the player can type without
    // clicking it.
    EXPECT_EQ(KeyboardFocusGump(), prompt->Entry());
    prompt->Entry()->OnKey('4');
    prompt->Entry()->OnKey('2');
    prompt->Entry()->OnKey(platform::vk::Return);
    EXPECT_TRUE(prompt->IsClosed());
    // The length of 15 covers the whole packet. After id 7 and 0x0102 come 1 for accepted and the
    // text length 3, which counts the closing zero behind "42".
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xAC, 0, 15, 0, 0, 0, 7, 1, 2, 1, 0, 3, '4', '2', 0}));

    struct Case {
        uint8_t cancelFlag;
        uint8_t style;
        bool escape;
        // An empty vector also stands for a window that stays open, because without a cancel flag
        // Escape neither replies nor closes. A permitted cancel still carries the typed text, with
        // 0 in the accepted byte, and style 3 replies with just the closing zero, length 1.
        std::vector<uint8_t> expected;
    } cases[] = {
        {1, 1, true, {0xAC, 0, 14, 0, 0, 0, 7, 1, 2, 0, 0, 2, 'a', 0}},
        {0, 1, true, {}},
        {0, 1, false, {0xAC, 0, 14, 0, 0, 0, 7, 1, 2, 1, 0, 2, 'a', 0}},
        {0, 3, false, {0xAC, 0, 13, 0, 0, 0, 7, 1, 2, 1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        ClearSent();
        request.cancelFlag = c.cancelFlag;
        request.style = c.style;
        OpenTextEntry(request);
        auto* shown = dynamic_cast<StringQueryGump*>(GumpList().front);
        // Some styles may come without an entry field, so the key is sent just when there is one.
        if (shown->Entry() != nullptr) {
            shown->Entry()->OnKey('a');
        }
        if (c.escape) {
            shown->OnEscape();
        } else {
            StringQueryGump::Accept(shown);
        }
        EXPECT_EQ(Sent(), c.expected) << int{c.cancelFlag} << " " << int{c.style} << " " << c.escape;
        EXPECT_EQ(shown->IsClosed(), !c.expected.empty());
        shown->OnRButtonUp(1, 1);
        EXPECT_EQ(shown->IsClosed(), !c.expected.empty()) << "the right button only lets go of the mouse";
        // The case that refuses Escape leaves its window open; it is closed here so that the next
        // case starts without it.
        if (!shown->IsClosed()) {
            shown->Close();
        }
    }
}

TEST_F(ServerMenus, APromptLengthFromTheServerIsBoundedBeforeItSizesTheEntry) {
    EXPECT_EQ(PromptEntryMaximum(30, false), 30);
    // The requested length is unsigned and may exceed what a control can hold: text is limited to
    // the control's capacity, while for numbers the value is a largest amount and is limited to
    // INT32_MAX.
    EXPECT_EQ(PromptEntryMaximum(0xFFFFFFFFu, false), InputControl::Capacity);
    EXPECT_EQ(PromptEntryMaximum(0xFFFFFFFFu, true), INT32_MAX) << "not -1, which would refuse every digit";
    TextEntryRequest request{7, 1, "Number", 0, 2, 0xFFFFFFFFu, ""};
    OpenTextEntry(request);
    auto* prompt = dynamic_cast<StringQueryGump*>(GumpList().front);
    prompt->Entry()->OnKey('5');
    // A digit gets through under the largest possible request, which shows that the window applies
    // the bounded maximum when it creates its entry.
    EXPECT_EQ(prompt->Entry()->NumericValue(), 5);
}

} // namespace
