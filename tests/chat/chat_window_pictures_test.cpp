#include "chat/chat_gump.h"
#include "chat/chat_packet_handlers.h"
#include "chat/chat_prompt_gump.h"
#include "chat/escalate_gump.h"
#include "chat/gm_page.h"
#include "core/report.h"
#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/packet_fields.h"
#include "platform/headless/headless_display.h"
#include "resources/gump_art.h"
#include "testkit/chat_install_fixture.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/height_resize_handle.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/popup_menu_panel.h"
#include "ui/text_list_panel.h"
#include "world/help_page_mark.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// 0xB2: message, language, both strings with their NULs.
Bytes ChatMessage(uint16_t message, std::u16string_view first, std::u16string_view second) {
    Bytes bytes = {0xB2, 0,   0, static_cast<uint8_t>(message >> 8), static_cast<uint8_t>(message), 'e',
                   'n',  'u', 0};
    for (const std::u16string_view text : {first, second}) {
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
            bytes.push_back(static_cast<uint8_t>(unit));
        }
        bytes.insert(bytes.end(), {0, 0});
    }
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

void Receive(const Bytes& bytes) {
    PacketReader reader(bytes);
    HandleChatPacket(reader);
}

uint32_t& FakeNow() {
    static uint32_t now = 0;
    return now;
}

// The window drawn with its children into a picture of its shown size.
Image16 Composed(Gump& window) {
    Image16 picture(static_cast<uint16_t>(window.ShownWidth()), static_cast<uint16_t>(window.ShownHeight()));
    Painter painter(picture.View(), {window.Left(), window.Top()});
    window.Draw(painter);
    return picture;
}

// The art as drawn alone with its transparent pixels left 0.
Image16 ArtPicture(int32_t id) {
    int32_t width = 0, height = 0;
    EXPECT_TRUE(GetGumpArtSize(id, &width, &height)) << id;
    Image16 picture(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    Painter painter(picture.View());
    DrawGumpArt(painter, Blit_CopyKeyed, id, 0, 0);
    return picture;
}

// Pixels of the area at (x, y) that differ from the art's drawn (non-transparent) pixels, counting
// only rows from firstRow to lastRow (exclusive) of the picture.
int DifferingOpaquePixels(const Image16& picture, int32_t x, int32_t y, const Image16& art,
                          int32_t firstRow = 0, int32_t lastRow = 1 << 20) {
    int differing = 0;
    for (int32_t row = 0; row < art.height; ++row) {
        if (y + row < firstRow || y + row >= lastRow) {
            continue;
        }
        for (int32_t column = 0; column < art.width; ++column) {
            const uint16_t wanted = art.PixelAt(column, row);
            differing += wanted != 0 && picture.PixelAt(x + column, y + row) != wanted ? 1 : 0;
        }
    }
    return differing;
}

class ChatWindowPictures : public ChatInstallFixture {
  protected:
    void SetUp() override {
        ChatInstallFixture::SetUp();
        savedTicks_ = TickSource;
        FakeNow() = 1000;
        TickSource = [] { return FakeNow(); };
    }
    void TearDown() override {
        TickSource = savedTicks_;
        ChatInstallFixture::TearDown();
    }
    static ChatGump& OpenChat() {
        Receive(ChatMessage(1005, u"Me", u""));
        EXPECT_NE(TheChatGump(), nullptr);
        return *TheChatGump();
    }
    static uint32_t DoubleClickTime() { return platform::TheDisplay().DoubleClickTimeMs(); }

  private:
    TickSourceFunction savedTicks_ = nullptr;
};

// Minimised, the window is its picture alone; a private line switches it to the waiting picture until
// a double click restores the window.
TEST_F(ChatWindowPictures, TheMinimisedWindowShowsItsPictureAndTheWaitingMark) {
    ChatGump& chat = OpenChat();
    chat.Minimize();
    const Image16 plain = ArtPicture(ChatGump::MinimisedArt);
    const Image16 waiting = ArtPicture(ChatGump::WaitingLineArt);
    ASSERT_EQ(chat.ShownWidth(), plain.width);
    ASSERT_EQ(chat.ShownHeight(), plain.height);
    Image16 shown = Composed(chat);
    EXPECT_EQ(shown.pixels, plain.pixels);
    ASSERT_NE(plain.pixels, waiting.pixels) << "the two pictures differ";

    Receive(ChatMessage(38, u"0Bob", u"in the open"));
    EXPECT_EQ(Composed(chat).pixels, plain.pixels) << "only a private line marks the window";
    Receive(ChatMessage(39, u"0Bob", u"psst"));
    EXPECT_EQ(Composed(chat).pixels, waiting.pixels);

    // The picture is hit where it is drawn, and its children are not reached through it.
    EXPECT_FALSE(chat.HitTest(0, 0)) << "a transparent corner";
    EXPECT_TRUE(chat.HitTest(plain.width / 2, 10));
    EXPECT_EQ(chat.ChildAtPoint(chat.Left() + plain.width / 2, chat.Top() + 10, nullptr), &chat);

    // One click restores nothing; a second within the double-click time does.
    chat.OnLButtonDown(20, 10);
    chat.OnLButtonUp(20, 10);
    FakeNow() += DoubleClickTime() / 2;
    chat.OnIdle();
    EXPECT_TRUE(chat.IsMinimised());
    chat.OnLButtonDown(20, 10);
    chat.OnLButtonUp(20, 10);
    EXPECT_FALSE(chat.IsMinimised());
    EXPECT_FALSE(chat.HasNewLineMark());
    EXPECT_EQ(chat.Width(), 640) << "the open window is back at its size";
    chat.Minimize();
    EXPECT_EQ(Composed(chat).pixels, plain.pixels) << "restoring put the plain picture back";
}

TEST_F(ChatWindowPictures, SlowClicksAndDragsLeaveTheWindowMinimised) {
    ChatGump& chat = OpenChat();
    chat.Minimize();
    const int32_t left = chat.Left();
    // Two clicks further apart than the double-click time are two single clicks.
    chat.OnLButtonDown(20, 10);
    chat.OnLButtonUp(20, 10);
    FakeNow() += DoubleClickTime() + 1;
    chat.OnIdle();
    chat.OnLButtonDown(20, 10);
    chat.OnLButtonUp(20, 10);
    EXPECT_TRUE(chat.IsMinimised());

    // A press held past the double-click time is a drag: the picture moves, and the release after it
    // is no click.
    FakeNow() += DoubleClickTime() + 1;
    chat.OnIdle();
    chat.OnLButtonDown(20, 10);
    FakeNow() += DoubleClickTime() + 1;
    chat.OnIdle();
    chat.OnMouseDrag(30, 10);
    chat.OnLButtonUp(30, 10);
    EXPECT_EQ(chat.Left(), left + 10);
    chat.OnLButtonDown(20, 10);
    chat.OnLButtonUp(20, 10);
    EXPECT_TRUE(chat.IsMinimised()) << "the click after a drag starts a new count";
    chat.OnLButtonDown(20, 10);
    chat.OnLButtonUp(20, 10);
    EXPECT_FALSE(chat.IsMinimised());
}

// A press on the window's frame reaches it through the strip under the pointer, which holds the
// capture; the release gives the capture back, or every later click would go to that strip.
TEST_F(ChatWindowPictures, AReleaseOnAStripGivesTheCaptureBack) {
    ChatGump& chat = OpenChat();
    Gump* strip = chat.ChildAtPoint(1, 200, nullptr);
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip, &chat);
    SetMouseCapture(strip);
    strip->OnLButtonDown(1, 100);
    strip->OnLButtonUp(1, 100);
    EXPECT_EQ(MouseCaptureGump(), nullptr);
}

// The new conference's password shows as stars; the text the prompt reports is the typed one, and it
// travels only inside the create request the protocol asks for.
TEST_F(ChatWindowPictures, TheConferencePasswordIsMaskedAndKeptOutOfEverythingElse) {
    ChatGump& chat = OpenChat();
    chat.OnCommand(0);
    chat.OnNotify(WideString(u"New Conference"), chat.ConferenceMenu());
    auto* prompt = dynamic_cast<ChatPromptGump*>(GumpList().front);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->SecondEntry(), nullptr);
    EXPECT_FALSE(prompt->Entry()->IsMasked()) << "the name shows as typed";
    TextListPanel& password = *prompt->SecondEntry();
    EXPECT_TRUE(password.IsMasked());

    prompt->Entry()->SetLastLineText(u"Den");
    // Typed key by key, as the player types it, with the focus on the second entry.
    prompt->OnLButtonUp(5, password.Top() + 2);
    ASSERT_EQ(KeyboardFocusGump(), &password);
    for (const char16_t key : std::u16string(u"hush1")) {
        prompt->OnKey(key);
    }
    EXPECT_EQ(password.GetLastLineText(), u"hush1");
    const std::vector<uint16_t> masked = password.LayerPicture(0)->pixels;
    password.SetMasked(false);
    const std::vector<uint16_t> clear = password.LayerPicture(0)->pixels;
    EXPECT_NE(masked, clear) << "the typed letters are not what is drawn";
    password.SetLastLineText(u"*****");
    password.SetCaret(5);
    password.Redraw();
    EXPECT_EQ(password.LayerPicture(0)->pixels, masked) << "five stars and the caret after them";
    password.SetLastLineText(u"hush1");
    password.SetMasked(true);

    std::memset(TheReportState().text, 0, sizeof TheReportState().text);
    prompt->Accept();
    FlushClosedGumps();
    const Bytes sent = Sent();
    Bytes expected = {0xB3, 0, 0, 'e', 'n', 'u', 0};
    for (const char16_t unit : std::u16string(u"cDen{hush1}")) {
        expected.push_back(static_cast<uint8_t>(unit >> 8));
        expected.push_back(static_cast<uint8_t>(unit));
    }
    expected.insert(expected.end(), {0, 0});
    expected[2] = static_cast<uint8_t>(expected.size());
    EXPECT_EQ(sent, expected);

    // Nowhere else: not in the window's lines, not in the report buffer.
    for (const TextListPanel* list : {chat.ChatText(), chat.InputLine(), chat.UserList()}) {
        for (const TextListLine& line : list->Lines()) {
            EXPECT_EQ(line.text.find(u"hush1"), std::u16string::npos);
        }
    }
    EXPECT_EQ(std::string(TheReportState().text).find("hush1"), std::string::npos);
}

class EscalationPictures : public ChatWindowPictures {
  protected:
    static EscalateGump& OpenDialog() {
        RunGmMenuChoice(GmMenuEscalate);
        auto* dialog = dynamic_cast<EscalateGump*>(GumpList().front);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
};

// The dialog is drawn from its arts: the parchment strip, the text box's three pieces, the buttons,
// the thumb and the resize handle where they belong.
TEST_F(EscalationPictures, TheDialogIsDrawnWithItsArts) {
    EscalateGump& dialog = OpenDialog();
    EXPECT_EQ(dialog.Width(), ArtPicture(EscalateGump::FrameArt).width);
    EXPECT_EQ(dialog.Height(), EscalateGump::MinimumHeight);
    const Image16 shown = Composed(dialog);
    const Image16 frame = ArtPicture(EscalateGump::FrameArt);
    const int32_t top = ArtPicture(EscalateGump::TopPieceArt).height - 1;
    // The strip's first piece, above the prompt.
    EXPECT_EQ(DifferingOpaquePixels(shown, 0, top, frame, 0, 60), 0);
    const Image16 left = ArtPicture(EscalateGump::BoxLeftArt);
    const Image16 right = ArtPicture(EscalateGump::BoxRightArt);
    const Image16 middle = ArtPicture(EscalateGump::BoxMiddleArt);
    EXPECT_EQ(DifferingOpaquePixels(shown, dialog.BoxLeft(), dialog.BoxTop(), left), 0);
    EXPECT_EQ(DifferingOpaquePixels(shown, dialog.BoxRight() - right.width, dialog.BoxTop(), right), 0);
    EXPECT_EQ(DifferingOpaquePixels(shown, dialog.BoxLeft() + left.width, dialog.BoxTop(), middle), 0);
    EXPECT_EQ(DifferingOpaquePixels(shown, 65, 240, ArtPicture(2074)), 0) << "OK";
    EXPECT_EQ(DifferingOpaquePixels(shown, 190, 240, ArtPicture(2071)), 0) << "Cancel";
    // A thumb draws one pixel right of its place.
    EXPECT_EQ(DifferingOpaquePixels(shown, 257, 72, ArtPicture(EscalateGump::ThumbArt)), 0) << "thumb";
    const Image16 handle = ArtPicture(HeightResizeHandle::Art);
    EXPECT_EQ(DifferingOpaquePixels(shown, 137, dialog.Height() - handle.height - 3, handle), 0);

    // The caret shows only while editing.
    const std::vector<uint16_t> idle = dialog.LayerPicture(0)->pixels;
    dialog.OnLButtonUp(5, 5);
    EXPECT_NE(dialog.LayerPicture(0)->pixels, idle);
    dialog.OnKey(KeyEscape);
    EXPECT_EQ(dialog.LayerPicture(0)->pixels, idle);
}

// Lines typed below the view scroll it with the caret; Home goes back to the top; a taller dialog
// needs less scrolling; Cancel keeps the page.
TEST_F(EscalationPictures, TheViewFollowsTheCaretAndTheDialogGrowsTaller) {
    EscalateGump& dialog = OpenDialog();
    dialog.OnLButtonUp(5, 5);
    const int32_t firstBoxTop = dialog.BoxTop();
    EXPECT_EQ(dialog.ScrollOffset(), 0);
    for (int line = 0; line < 12; ++line) {
        dialog.OnKey('w');
        dialog.OnKey(KeyEnter);
    }
    EXPECT_GT(dialog.ScrollOffset(), 0);
    EXPECT_EQ(dialog.ScrollOffset(), dialog.ScrollRange()) << "the caret is on the last line";
    EXPECT_EQ(dialog.BoxTop(), firstBoxTop - dialog.ScrollOffset());
    dialog.OnKey(KeyHome);
    EXPECT_EQ(dialog.ScrollOffset(), 0);
    EXPECT_EQ(dialog.Caret(), 0u);

    const int32_t range = dialog.ScrollRange();
    dialog.Resize(dialog.Width(), EscalateGump::MinimumHeight + 100, 0);
    EXPECT_EQ(dialog.Height(), EscalateGump::MinimumHeight + 100);
    EXPECT_EQ(dialog.ScrollRange(), std::max(range - 100, 0));
    dialog.Resize(dialog.Width(), 10, 0);
    EXPECT_EQ(dialog.Height(), EscalateGump::MinimumHeight) << "never shorter than it opened";

    Sent();
    dialog.OnControlCommand(EscalateGump::CancelId);
    FlushClosedGumps();
    EXPECT_TRUE(Sent().empty()) << "Cancel sends nothing";
}

// The paging player is drawn in the help-page hue, over the session's mark hue in its own; a
// resolution takes the mark away.
TEST_F(ChatWindowPictures, ThePagingPlayerGetsTheHelpPageHueUntilThePageIsResolved) {
    EXPECT_EQ(PagedPlayerSerial(), NoPagedPlayer);
    SetPagedPlayerSerial(0x1234);
    struct Case {
        uint32_t serial;
        int32_t forcedBefore;
        int32_t forcedAfter;
    };
    const Case cases[] = {
        {0x1234, -1, HelpPageHue}, {0x1234, SessionMarkHue, MarkedHelpPageHue}, {0x1234, 995, HelpPageHue},
        {0x1235, -1, -1},          {0x1235, SessionMarkHue, SessionMarkHue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForcedHueWithHelpPage(c.serial, c.forcedBefore), c.forcedAfter)
            << c.serial << " " << c.forcedBefore;
    }
    RunGmMenuChoice(GmMenuFirstResolution);
    EXPECT_EQ(PagedPlayerSerial(), NoPagedPlayer);
    EXPECT_EQ(ForcedHueWithHelpPage(0x1234, -1), -1);
}

} // namespace
