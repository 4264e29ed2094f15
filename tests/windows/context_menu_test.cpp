/*
 * Tests an object's context menu from request to reply. A request stores the serial and the
 * pointer position in a shared record and sends a packet; a server packet built by MenuPacket is
 * then accepted only for that serial, fills the record's entries and opens the window. A release
 * on a row sends back that entry's tag and closes the menu. Later tests cover placement near the
 * screen edges, highlighting and the exact pixels drawn. Since the record, the preferences and the
 * feature flags outlive a single menu, tests reset them where a leftover value would matter.
 */
#include "display/pointer_input.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "resources/cliloc.h"
#include "resources/text_drawing.h"
#include "settings/preferences.h"
#include "testkit/cliloc_writer.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/button.h"
#include "view/world_actions.h"
#include "view/world_clicks.h"
#include "windows/server/context_menu.h"
#include "windows/server/context_menu_gump.h"
#include "windows/server/extended_command_windows.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t DogSerial = 0x00000123u;
constexpr uint32_t PlayerSerial = 0x00000001u;
constexpr uint16_t FrameColour = 0x1084;
constexpr uint32_t ContextMenusFlag = 0x08;

struct Press {
    int32_t x = 100, y = 80;
};
// A function-local static, because the pointer callback captures nothing and needs somewhere
// shared to read the position from. SetUp resets it, since it keeps its value between tests.
Press& LastPress() {
    static Press press;
    return press;
}

// A server menu 0xBF/0x14 for the serial, host-order length, as the extended handler hands it on.
struct MenuPacket {
    // Two zero bytes after the packet id are kept for the length, which Deliver fills in. The
    // 0x0014 subcommand and a further 16-bit value of 1 follow, and the constructor appends the
    // serial and the count.
    Bytes bytes{0xBF, 0, 0, 0x00, 0x14, 0x00, 0x01};
    // The count is stored as given and never checked against the entries added later, which lets a
    // test announce more entries than it supplies.
    explicit MenuPacket(uint32_t serial, uint8_t count) {
        U32(serial);
        bytes.push_back(count);
    }
    // Writes the high byte first, so 0x7C00 becomes 7C 00. Returning the packet itself lets
    // entries and their optional fields be chained in wire order.
    MenuPacket& U16(uint16_t value) {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
        return *this;
    }
    MenuPacket& U32(uint32_t value) {
        U16(static_cast<uint16_t>(value >> 16));
        return U16(static_cast<uint16_t>(value));
    }
    // Writes the fixed six bytes only. Any optional field that the flags announce must be added by
    // the caller with U16, straight after the entry.
    MenuPacket& Entry(uint16_t tag, uint16_t number, uint16_t flags) {
        return U16(tag).U16(number).U16(flags);
    }
    // Drops bytes from the end to imitate a truncated packet. The count must not exceed the bytes
    // present, or the unsigned subtraction would wrap.
    MenuPacket& Cut(size_t count) {
        bytes.resize(bytes.size() - count);
        return *this;
    }
    PacketStatus Deliver() {
        // Works on a copy, so the length is not written into the builder's own bytes.
        Bytes packet = bytes;
        const auto length = static_cast<uint16_t>(packet.size());
        // The length is copied in the machine's own byte order, unlike the other fields, which are
        // high byte first. It is computed after any Cut, so it matches the shortened packet.
        std::memcpy(packet.data() + 1, &length, sizeof length);
        PacketReader reader(packet, 2);
        return HandleContextMenuPacket(reader);
    }
};

// The reply expected for a chosen row: 0x0B is its total length of 11 bytes, and the serial and
// tag go out high byte first. Serial 0x123 with tag 2 ends in 00 00 01 23 00 02.
Bytes Choice(uint32_t serial, uint16_t tag) {
    return {0xBF,
            0x00,
            0x0B,
            0x00,
            0x15,
            static_cast<uint8_t>(serial >> 24),
            static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8),
            static_cast<uint8_t>(serial),
            static_cast<uint8_t>(tag >> 8),
            static_cast<uint8_t>(tag)};
}

class ContextMenuTest : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        // Nine consecutive art numbers make up the frame. All get the same colour, so the expected
        // picture needs no knowledge of which piece covers which pixel.
        for (int32_t piece = ContextMenuGump::FrameArt; piece < ContextMenuGump::FrameArt + 9; ++piece) {
            AddPlain(piece, 4, 4, FrameColour);
        }
        AddPlain(ContextMenuGump::MoreButtonArt, 30, 10, 0x001F);
        AddPlain(ContextMenuGump::MoreButtonPressedArt, 30, 10, 0x03E0);
        WriteArt();
        // An entry carries a short number to which 3000000 is added, so 6123 in a packet shows the
        // text 3006123.
        MegaCliloc::AddRecords(testkit::EncodeCliloc(
            {{3006123, "Open Paperdoll"}, {3006145, "Feed"}, {3006111, "Command: Follow"}, {3000001, "x"}}));
        // Without this flag a request sends nothing, and most tests here would have no menu to
        // look at.
        AccountFeatures::SetCharacterListFlags(ContextMenusFlag);
        LastPress() = {};
        ThePointerInput().lastPressPosition = [](int32_t& x, int32_t& y) {
            x = LastPress().x;
            y = LastPress().y;
        };
        ContextMenuRequested().Subscribe(NoteContextMenuRequest);
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        dog_ = NewDynamicObject(DogSerial, 0x00D9, 0);
        dog_->PlaceAt(50, 50, 0);
    }
    void TearDown() override {
        // The flags are shared state, so they are cleared before the next fixture is built.
        ResetAccountFeatures();
        BookWindowFixture::TearDown();
    }
    static ContextMenuGump* Menu() { return TheContextMenuRecord().window.Get(); }
    // Asks for the dog's menu and answers with three entries: a plain one, a disabled one and a
    // secondary one.
    void OpenDogMenu() {
        // The request must come first, because a menu is refused unless its serial was the last
        // one asked for. Clearing the sent bytes afterwards leaves only what the menu itself
        // sends.
        RequestContextMenu(DogSerial);
        ClearSent();
        MenuPacket(DogSerial, 3)
            .Entry(1, 6123, 0)
            .Entry(2, 6145, ContextMenuEntry::Disabled)
            .Entry(3, 6111, ContextMenuEntry::Secondary)
            .Deliver();
    }
    // Pointer release at a point of the menu, in its own coordinates.
    static void ReleaseAt(int32_t x, int32_t y) { Menu()->OnLButtonUp(x, y); }

    // Points to the object the menu belongs to; one test releases it to see how a menu for a
    // vanished object is handled.
    DynamicObject* dog_ = nullptr;
};

TEST_F(ContextMenuTest, ARequestGoesOutOnlyWhileMenusAreEnabled) {
    RequestContextMenu(DogSerial);
    EXPECT_EQ(Sent(), (Bytes{0xBF, 0x00, 0x09, 0x00, 0x13, 0x00, 0x00, 0x01, 0x23}));
    EXPECT_EQ(TheContextMenuRecord().serial, DogSerial);
    EXPECT_EQ(TheContextMenuRecord().x, 100);

    ClearSent();
    // With the flag gone, the request must neither send a packet nor replace the remembered
    // serial.
    ResetAccountFeatures();
    RequestContextMenu(0x456);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TheContextMenuRecord().serial, DogSerial);
    // A non-zero address is enough to enable menus even without the flag. It is set back to 0
    // right after the call, because the preference is shared.
    ThePreferenceState().editServerAddress = 0x7F000001;
    RequestContextMenu(0x456);
    ThePreferenceState().editServerAddress = 0;
    EXPECT_EQ(Sent().size(), 9u) << "an edit server always has menus";
}

TEST_F(ContextMenuTest, MenuPacketsAreReadWithEveryOptionalFieldOrRefused) {
    struct Case {
        const char* edge;
        MenuPacket packet;
        std::optional<std::vector<ContextMenuEntry>> opened;
        PacketStatus status = PacketStatus::Handled;
    };
    auto entry = [](uint16_t tag, int32_t number, uint16_t flags, uint16_t first, uint16_t second,
                    uint16_t colour) {
        ContextMenuEntry made;
        made.tag = tag;
        made.textId = 3000000 + number;
        made.flags = flags;
        made.firstExtra = first;
        made.secondExtra = second;
        made.colour = colour;
        return made;
    };
    // Flag bits decide which 16-bit fields follow an entry: 0x04 the first extra, 0x40 the second,
    // 0x20 the colour, in the order first, second, colour. A second entry after the optional
    // fields proves the reader consumed exactly the right amount; had the 9 after flag 0x04 been
    // skipped over, it would be taken as the next tag. Entries read whole before the data runs out
    // are kept and shown, even though the status is Malformed.
    std::vector<Case> cases = {
        {"no flags", MenuPacket(DogSerial, 1).Entry(7, 1, 0), std::vector{entry(7, 1, 0, 0, 0, 0)}},
        {"colour", MenuPacket(DogSerial, 1).Entry(7, 1, 0x20).U16(0x7C00),
         std::vector{entry(7, 1, 0x20, 0, 0, 0x7C00)}},
        {"extra of 0x84", MenuPacket(DogSerial, 1).Entry(7, 1, 0x84).U16(9),
         std::vector{entry(7, 1, 0x84, 9, 0, 0)}},
        {"extra of 0x40", MenuPacket(DogSerial, 1).Entry(7, 1, 0x40).U16(8),
         std::vector{entry(7, 1, 0x40, 0, 8, 0)}},
        {"0x04 alone announces the first extra",
         MenuPacket(DogSerial, 2).Entry(7, 1, 0x04).U16(9).Entry(8, 2, 0),
         std::vector{entry(7, 1, 0x04, 9, 0, 0), entry(8, 2, 0, 0, 0, 0)}},
        {"every field, in wire order",
         MenuPacket(DogSerial, 2).Entry(7, 1, 0xE7).U16(1).U16(2).U16(3).Entry(8, 2, 1),
         std::vector{entry(7, 1, 0xE7, 1, 2, 3), entry(8, 2, 1, 0, 0, 0)}},
        {"cut inside the second entry keeps the first",
         MenuPacket(DogSerial, 2).Entry(7, 1, 0).Entry(8, 2, 0x20).U16(5).Cut(1),
         std::vector{entry(7, 1, 0, 0, 0, 0)}, PacketStatus::Malformed},
        {"a count beyond the entries", MenuPacket(DogSerial, 200).Entry(7, 1, 0),
         std::vector{entry(7, 1, 0, 0, 0, 0)}, PacketStatus::Malformed},
        {"another serial than asked for", MenuPacket(DogSerial + 1, 1).Entry(7, 1, 0), std::nullopt},
        {"cut in the header", MenuPacket(DogSerial, 1).Cut(3), std::nullopt, PacketStatus::Malformed},
    };
    for (Case& c : cases) {
        // Each case starts with no window and no entries, so that leftovers cannot pass for a
        // result. The new request then makes the dog's serial the expected one again.
        CloseContextMenu();
        TheContextMenuRecord().entries.clear();
        RequestContextMenu(DogSerial);
        EXPECT_EQ(c.packet.Deliver(), c.status) << c.edge;
        EXPECT_EQ(IsContextMenuOpen(), c.opened.has_value()) << c.edge;
        // A refused packet must leave the record empty as well as the window closed.
        if (!c.opened) {
            EXPECT_TRUE(TheContextMenuRecord().entries.empty()) << c.edge;
            continue;
        }
        const std::vector<ContextMenuEntry>& got = TheContextMenuRecord().entries;
        ASSERT_EQ(got.size(), c.opened->size()) << c.edge;
        for (size_t i = 0; i < got.size(); ++i) {
            const ContextMenuEntry& want = (*c.opened)[i];
            EXPECT_EQ(got[i].tag, want.tag) << c.edge;
            EXPECT_EQ(got[i].textId, want.textId) << c.edge;
            EXPECT_EQ(got[i].flags, want.flags) << c.edge;
            EXPECT_EQ(got[i].firstExtra, want.firstExtra) << c.edge;
            EXPECT_EQ(got[i].secondExtra, want.secondExtra) << c.edge;
            EXPECT_EQ(got[i].colour, want.colour) << c.edge;
        }
    }
}

TEST_F(ContextMenuTest, AMenuForAVanishedObjectChangesNothing) {
    OpenDogMenu();
    ContextMenuGump* first = Menu();
    ASSERT_NE(first, nullptr);
    // The menu is already open when the object goes, so the later packet is recognised and
    // reported as handled, but must replace neither the window nor its three entries.
    dog_->Release();
    EXPECT_EQ(MenuPacket(DogSerial, 1).Entry(9, 1, 0).Deliver(), PacketStatus::Handled);
    EXPECT_EQ(Menu(), first);
    EXPECT_EQ(TheContextMenuRecord().entries.size(), 3u);
}

TEST_F(ContextMenuTest, TheShortFormHidesSecondaryEntriesBehindItsButton) {
    OpenDogMenu();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->MenuForm(), ContextMenuGump::Form::Short);
    // The disabled entry keeps its row; only the secondary one, tag 3, is left out.
    EXPECT_EQ(Menu()->Tags(), (std::vector<uint16_t>{1, 2}));
    auto* more = gump_cast<Button>(Menu()->FirstChild());
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Left(), 22);
    // Two rows of 18 pixels put the button at 55. The height is 36 + 24 + 10 + 12 = 82, where 10
    // is the height of the button art added in SetUp.
    EXPECT_EQ(more->Top(), 2 * 18 + 19);
    EXPECT_EQ(Menu()->Height(), 2 * 18 + 24 + 10 + 12);

    // Every entry secondary: no rows, only the button, which opens the full form.
    RequestContextMenu(DogSerial);
    MenuPacket(DogSerial, 2).Entry(5, 1, 2).Entry(6, 6123, 2).Deliver();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->Tags().empty());
    more = gump_cast<Button>(Menu()->FirstChild());
    ASSERT_NE(more, nullptr);
    more->OnLButtonDown(1, 1);
    more->OnLButtonUp(1, 1);
    // The window is fetched again after the click, since the full form may be a different object
    // from the one that held the button.
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->MenuForm(), ContextMenuGump::Form::Full);
    EXPECT_EQ(Menu()->Tags(), (std::vector<uint16_t>{5, 6}));
    EXPECT_EQ(Menu()->FirstChild(), nullptr) << "the full form has no button";
}

TEST_F(ContextMenuTest, AReleaseOnARowSendsItsTagAndAnyReleaseCloses) {
    struct Case {
        const char* edge;
        int32_t x, y;
        std::optional<uint16_t> tag;
    } cases[] = {
        {"first row", 12, 12, 1},
        {"disabled row is still chosen", 12, 12 + 18 + 17, 2},
        {"left margin", 11, 14, std::nullopt},
        {"top margin", 14, 11, std::nullopt},
        {"below the last row", 14, 12 + 2 * 18, std::nullopt},
    };
    for (const Case& c : cases) {
        OpenDogMenu();
        ASSERT_NE(Menu(), nullptr) << c.edge;
        ReleaseAt(c.x, c.y);
        EXPECT_EQ(Sent(), c.tag ? Choice(DogSerial, *c.tag) : Bytes{}) << c.edge;
        EXPECT_FALSE(IsContextMenuOpen()) << c.edge;
        EXPECT_EQ(Menu(), nullptr) << c.edge;
    }
    OpenDogMenu();
    // Even over a valid row, the right button only dismisses the menu and sends no choice.
    Menu()->OnRButtonUp(12, 12);
    EXPECT_FALSE(IsContextMenuOpen());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ContextMenuTest, AMenuNearTheFarEdgesIsPulledBackInside) {
    struct Case {
        const char* edge;
        Press press;
        bool pulledX, pulledY;
    } cases[] = {
        {"inside", {100, 80}, false, false},
        {"right edge", {620, 80}, true, false},
        {"bottom edge", {100, 470}, false, true},
        {"corner", {639, 479}, true, true},
    };
    for (const Case& c : cases) {
        LastPress() = c.press;
        OpenDogMenu();
        ASSERT_NE(Menu(), nullptr);
        const int32_t width = Menu()->Width(), height = Menu()->Height();
        // A menu that would cross the edge is placed 10 pixels inside it, not flipped or merely
        // clipped. Each axis is handled separately, so at the right edge the vertical position
        // still equals the press.
        EXPECT_EQ(Menu()->Left(), c.pulledX ? 640 - width - 10 : c.press.x) << c.edge;
        EXPECT_EQ(Menu()->Top(), c.pulledY ? 480 - height - 10 : c.press.y) << c.edge;
        EXPECT_TRUE(ContextMenuHitTest(Menu()->Left(), Menu()->Top())) << c.edge;
        // The left edge belongs to the menu, but left plus width is the first column outside it.
        EXPECT_FALSE(ContextMenuHitTest(Menu()->Left() + width, Menu()->Top())) << c.edge;
    }
}

TEST_F(ContextMenuTest, TheObjectIsHighlightedWhileHoveredAndReleasedWhenTheMenuCloses) {
    OpenDogMenu();
    Menu()->OnMouseHover(12, 12);
    // Hovering marks the object through the player's record, while the menu keeps its own row
    // number, with -1 for no row.
    EXPECT_EQ(ThePlayer()->highlightSerial, DogSerial);
    EXPECT_EQ(Menu()->HighlightedRow(), 0);
    Menu()->OnMouseHover(12, 12 + 18);
    EXPECT_EQ(Menu()->HighlightedRow(), 1);
    Menu()->OnMouseHover(2, 2);
    EXPECT_EQ(Menu()->HighlightedRow(), -1);
    CloseContextMenu();
    EXPECT_EQ(ThePlayer()->highlightSerial, 0u);

    // A highlight another window set is not this menu's to clear.
    OpenDogMenu();
    ThePlayer()->highlightSerial = 0x999;
    CloseContextMenu();
    EXPECT_EQ(ThePlayer()->highlightSerial, 0x999u);
}

// The expected pictures are composed here from their parts: the mesh frame, each row's text in its
// colour, and for the highlighted row the band of highlight colour with its text in white.
TEST_F(ContextMenuTest, PicturesMatchPixelByPixel) {
    RequestContextMenu(DogSerial);
    // The third entry is coloured, not secondary, so all three rows appear, and its colour must
    // follow it in the packet.
    MenuPacket(DogSerial, 3)
        .Entry(1, 6123, 0)
        .Entry(2, 6145, ContextMenuEntry::Disabled)
        .Entry(3, 6111, ContextMenuEntry::Coloured)
        .U16(0x7C00)
        .Deliver();
    ContextMenuGump* menu = Menu();
    ASSERT_NE(menu, nullptr);
    const int32_t width = menu->Width(), height = menu->Height();
    const std::u16string texts[] = {u"Open Paperdoll", u"Feed", u"Command: Follow"};
    int32_t widest = 0;
    for (const std::u16string& text : texts) {
        widest = std::max(widest, UnicodeTextWidth(text.c_str()));
    }
    ASSERT_GT(widest, 0);
    // The width is the widest text plus a margin of 12 on both sides; three rows give 3 * 18 + 24
    // = 78 for the height.
    ASSERT_EQ(width, widest + 24);
    ASSERT_EQ(height, 3 * 18 + 24);

    Image16 expected(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Pixels with both coordinates odd stay 0, which makes the mesh: one pixel in four is
            // left open.
            expected.pixels[static_cast<size_t>(y * width + x)] =
                (x % 2 == 1 && y % 2 == 1) ? 0 : FrameColour;
        }
    }
    Painter painter(expected.View());
    // One colour per row, in order: the plain entry, the disabled entry, and the colour sent with
    // the third.
    const uint16_t colours[] = {0xFFFF, 0xCA52, 0x7C00};
    for (int row = 0; row < 3; ++row) {
        DrawUnicodeText(painter, texts[row].c_str(), 12, 12 + 18 * row, colours[row]);
    }
    WritePicture(*menu, "context_menu.png");
    EXPECT_EQ(menu->LayerPicture(0)->pixels, expected.pixels);

    menu->OnMouseHover(20, 12 + 18 * 2 + 3);
    // The band is drawn on a picture of the same size, so the text keeps its coordinates and the
    // row can be copied over pixel for pixel.
    Image16 band(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    std::fill(band.pixels.begin(), band.pixels.end(), 0xB18C);
    Painter bandPainter(band.View());
    DrawUnicodeText(bandPainter, texts[2].c_str(), 12, 12 + 36, 0xFFFF);
    for (int32_t y = 12 + 36; y < 12 + 54; ++y) {
        for (int32_t x = 12; x < 12 + widest; ++x) {
            expected.pixels[static_cast<size_t>(y * width + x)] =
                band.pixels[static_cast<size_t>(y * width + x)];
        }
    }
    WritePicture(*menu, "context_menu_highlight.png");
    EXPECT_EQ(menu->LayerPicture(0)->pixels, expected.pixels);
    // Leaving must bring back the picture without a highlight, not just clear the row number.
    menu->OnMouseLeave();
    EXPECT_EQ(menu->LayerPicture(0)->pixels, menu->NormalPicture().pixels);
}

} // namespace
