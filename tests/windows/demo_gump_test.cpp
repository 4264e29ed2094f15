#include "core/hook_tables.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "resources/hues.h"
#include "resources/unicode_font.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_gump.h"
#include "testkit/install_fixture.h"
#include "ui/generic_gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "windows/server/server_window_handlers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DemoGump : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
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
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }
};

TEST_F(DemoGump, OpensWithEveryElementAndItsReplyIsAnswered) {
    std::vector<uint8_t> packet = testkit::DemoGumpPacket();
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
    std::vector<bool> kinds(13, false);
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

    // The entry has the caret: typing then pressing the reply button sends the answer.
    EXPECT_EQ(KeyboardFocusGump(), gump);
    gump->OnKey('!');
    gump->OnLButtonDown(195, 230);
    gump->OnLButtonUp(195, 230);
    EXPECT_TRUE(gump->IsClosed());
    EXPECT_EQ(testkit::DemoGumpAnswer(Sent()),
              u"The demo window answered with button 1, 2 switches on and the entry \"Your name!\".");
}

TEST_F(DemoGump, AnswersOnlyItsOwnReplies) {
    EXPECT_TRUE(testkit::DemoGumpAnswer({0xB1, 0, 3}).empty());
    std::vector<uint8_t> foreign = {0xB1, 0, 23, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(testkit::DemoGumpAnswer(foreign).empty());
    std::vector<uint8_t> lying = {0xB1, 0, 23, 0,    0xD3, 0xE3, 0x01, 0, 0, 0xD3, 0xE0, 0,
                                  0,    0, 0,  0xFF, 0,    0,    0,    0, 0, 0,    0};
    EXPECT_TRUE(testkit::DemoGumpAnswer(lying).empty()) << "a switch count past the end";
}

} // namespace
