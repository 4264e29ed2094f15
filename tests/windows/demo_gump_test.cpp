/*
 * Runs the test kit's demo window through the real packet handler and checks what is drawn, typed
 * and sent back. DemoGumpPacket supplies the opening packet, HandleGenericGumpPacket turns it into
 * a GenericGump, and a click queues a reply on the main connection, which DemoGumpAnswer turns
 * into a sentence. Fonts, hues and the connection must exist before the packet is handled, and the
 * packet's length field must be in host order before it is read.
 */
#include "core/hook_tables.h"
#include "gfx/pixel_layout.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/unicode_font.h"
#include "testkit/colour_contrast.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_gump.h"
#include "testkit/install_fixture.h"
#include "ui/generic_gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "windows/server/server_window_handlers.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

class DemoGump : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        // The demo art and text have to be on disk before the fonts and hues are loaded below.
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
        LoadUnicodeFonts();
        LoadHues();
        CreateMainConnection();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    static std::vector<uint8_t> Sent() {
        // Copies what is queued on the main connection, so the result stays valid if the buffer
        // changes later.
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }
};

TEST_F(DemoGump, OpensWithEveryElementAndItsReplyIsAnswered) {
    std::vector<uint8_t> packet = testkit::DemoGumpPacket();
    // The demo packet is built in wire order, while the handler expects the length already
    // converted, so this comes before the reader is made.
    LengthFieldToHostOrder(packet.data());
    PacketReader reader(packet);
    ASSERT_EQ(HandleGenericGumpPacket(reader), PacketStatus::Handled);
    auto* gump = gump_cast<GenericGump>(GumpList().front);
    ASSERT_NE(gump, nullptr);
    EXPECT_EQ(gump->Left(), 120);
    EXPECT_EQ(gump->Top(), 80);
    // The frame spans the whole window; every kind of element was made.
    EXPECT_EQ(gump->Width(), 320);
    EXPECT_EQ(gump->Height(), 260);
    // One slot for each kind value from 0 to 12. The index below is not range checked, so a new
    // kind needs a larger count here as well as an element in the demo window.
    std::vector<bool> kinds(13, false);
    // A lambda cannot name itself, so it receives itself as the first argument in order to descend
    // into child elements.
    const auto mark = [&](const auto& self, const GumpElement& element) -> void {
        kinds[static_cast<size_t>(element.kind)] = true;
        for (const auto& child : element.children) {
            self(self, *child);
        }
    };
    for (const auto& element : gump->Elements()) {
        mark(mark, *element);
    }
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        EXPECT_TRUE(kinds[kind]) << "kind " << kind;
    }
    const Image16* surface = gump->LayerPicture(0);
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->PixelAt(2, 2), 0) << "the frame";
    EXPECT_EQ(surface->PixelAt(10, 10), 0) << "the see-through checkerboard";
    EXPECT_NE(surface->PixelAt(21, 171), 0) << "the check box";
    EXPECT_TRUE(gump->HitTest(30, 180));

    // The entry has the caret and starts empty: what is typed, and only that, is the answer.
    EXPECT_EQ(KeyboardFocusGump(), gump);
    for (const char16_t typed : std::u16string_view(u"Rowan")) {
        gump->OnKey(typed);
    }
    // Press and release at the same point make the click that sends the reply and closes the
    // window.
    gump->OnLButtonDown(195, 230);
    gump->OnLButtonUp(195, 230);
    EXPECT_TRUE(gump->IsClosed());
    EXPECT_EQ(testkit::DemoGumpAnswer(Sent()),
              u"The demo window answered with button 1, 2 switches on and the entry \"Rowan\".");
}

// The name's label reads on the window's ground, and the entry's text on the light bar drawn for it.
TEST_F(DemoGump, TheNameLabelAndEntryReadOnWhatLiesBelowThem) {
    std::vector<uint8_t> packet = testkit::DemoGumpPacket();
    LengthFieldToHostOrder(packet.data());
    PacketReader reader(packet);
    ASSERT_EQ(HandleGenericGumpPacket(reader), PacketStatus::Handled);
    auto* gump = gump_cast<GenericGump>(GumpList().front);
    ASSERT_NE(gump, nullptr);
    const Image16* surface = gump->LayerPicture(0);
    ASSERT_NE(surface, nullptr);
    const auto ground = [&](const GumpElement& element) {
        // The element's last column stays clear of its text.
        const uint16_t pixel =
            surface->PixelAt(element.x + element.width - 2, element.y + element.height / 2);
        // A 565 pixel is reduced to five bits per channel: red and green move down one bit, green
        // loses its lowest, and blue stays. White 0xFFFF becomes 0x7FFF.
        return surface->layout == PixelLayout::Rgb565
                   ? static_cast<uint16_t>(((pixel >> 1) & 0x7FE0) | (pixel & 0x001F))
                   : pixel;
    };
    const GumpElement* label = nullptr;
    const GumpElement* entry = nullptr;
    // Only top-level elements are searched. The label is found by its exact text, so changing the
    // demo's wording makes the null check below fail.
    for (const auto& element : gump->Elements()) {
        if (element->kind == GumpElementKind::CroppedText && element->text == u"Your name") {
            label = element.get();
        } else if (element->kind == GumpElementKind::TextEntry) {
            entry = element.get();
        }
    }
    ASSERT_NE(label, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->text.empty()) << "the entry starts with no text of a label's";
    const struct {
        const GumpElement* element;
        const char* what;
    } cases[] = {{label, "the label"}, {entry, "the entry"}};
    for (const auto& [element, what] : cases) {
        // The ink is taken from the element's hue rather than from the surface, so the check does
        // not depend on where a glyph's pixels fall.
        const uint16_t ink = HueEntryColours(element->hue)[30];
        EXPECT_GE(testkit::ContrastRatio(ink, ground(*element)), 4.5) << what;
    }
}

TEST_F(DemoGump, AnswersOnlyItsOwnReplies) {
    // A reply that ends after its id and length has no window ids to compare and must give an
    // empty answer.
    EXPECT_TRUE(testkit::DemoGumpAnswer({0xB1, 0, 3}).empty());
    // A complete 23-byte reply with no switches and no entries, but with serial 1 and window id 2,
    // which are not the demo's.
    std::vector<uint8_t> foreign = {0xB1, 0, 23, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(testkit::DemoGumpAnswer(foreign).empty());
    // The four bytes from 0xFF on are the switch count, 0xFF000000, with only four more bytes
    // behind them. The count has to be checked against the packet's length before any switch is
    // read.
    std::vector<uint8_t> lying = {0xB1, 0, 23, 0,    0xD3, 0xE3, 0x01, 0, 0, 0xD3, 0xE0, 0,
                                  0,    0, 0,  0xFF, 0,    0,    0,    0, 0, 0,    0};
    EXPECT_TRUE(testkit::DemoGumpAnswer(lying).empty()) << "a switch count past the end";
}

} // namespace
