/*
 * These tests cover the floating numbers that show damage over a mobile. The first feeds extended
 * packets through the dispatcher's handler and looks at the newest live number, while the others
 * construct numbers directly to check movement, fading, drawing and placement. The fixture gives
 * the hue of other mobiles' damage one known colour, so a single drawn pixel can be compared
 * exactly. Closing every number between cases keeps one case from seeing another's.
 */
#include "tests/windows/window_text_fixture.h"

#include "handlers/extended_command_handlers.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "resources/hue_table.h"
#include "resources/resources_hooks_install.h"
#include "testkit/world_packets.h"
#include "windows/view_overlays/damage_numbers_gump.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DamageNumbers : public WindowTextFixture {
  protected:
    // Full red in the 5-5-5 layout: bits 10 to 14 set, green and blue zero.
    static constexpr uint16_t OtherColour = 0x7C00;
    void SetUp() override {
        WindowTextFixture::SetUp();
        InstallResourcesHooks();
        // Hues count from 1 and table entries from 0, so hue 33 reads entry 32. Filling the whole
        // entry gives every shade the same colour.
        HueTable()[DamageNumbersGump::OtherHue - 1].colours.fill(OtherColour);
    }
    void TearDown() override {
        // The table is shared by the whole process, so it is emptied before the next test.
        HueTable().fill(HueEntry{});
        WindowTextFixture::TearDown();
    }
    // The extended command 0xBF with sub-command 0x22, as the dispatcher hands it over.
    static PacketStatus Deliver(uint32_t serial, uint8_t amount, size_t cut = 0) {
        // The serial goes highest byte first: 0x12345 becomes 00 01 23 45. Bytes are cut from the
        // end, so a cut of 1 removes just the amount; a cut above 6 would wrap the size.
        std::vector<uint8_t> fields = {1,
                                       static_cast<uint8_t>(serial >> 24),
                                       static_cast<uint8_t>(serial >> 16),
                                       static_cast<uint8_t>(serial >> 8),
                                       static_cast<uint8_t>(serial),
                                       amount};
        fields.resize(fields.size() - cut);
        std::vector<uint8_t> packet = testkit::ExtendedPacket(0x22, fields);
        LengthFieldToHostOrder(packet.data());
        PacketReader reader(packet);
        return HandleExtendedPacket(reader);
    }
    // New numbers enter at the front of the live list; null means that none is alive.
    static DamageNumbersGump* Newest() {
        return LiveDamageNumbers().empty() ? nullptr : LiveDamageNumbers().front();
    }
};

TEST_F(DamageNumbers, ThePlayersOwnDamageHasItsHueAndZeroShowsNothing) {
    ThePlayerSession().PlayerSerial = 0x10;
    struct Case {
        const char* edge;
        uint32_t serial;
        uint8_t amount;
        bool shown;
        uint16_t hue;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"the player", 0x10, 17, true, 52, "17"},
        {"another mobile", 0x11, 250, true, 33, "250"},
        {"a serial naming nothing", 0x12345, 3, true, 33, "3"},
        {"damage 0", 0x11, 0, false, 0, ""},
    };
    for (const Case& c : cases) {
        CloseEveryGump();
        EXPECT_EQ(Deliver(c.serial, c.amount), PacketStatus::Handled) << c.edge;
        DamageNumbersGump* number = Newest();
        // The assertion ends the test on a mismatch. A row with damage 0 expects Handled and no
        // number, so its hue and text are not compared.
        ASSERT_EQ(number != nullptr, c.shown) << c.edge;
        if (number != nullptr) {
            EXPECT_EQ(number->Hue(), c.hue) << c.edge;
            EXPECT_EQ(number->Text(), c.text) << c.edge;
            EXPECT_EQ(GumpList().front, number) << c.edge << ": linked at the front";
        }
    }
    CloseEveryGump();
    EXPECT_EQ(Deliver(0x11, 5, 1), PacketStatus::Malformed) << "a packet cut before the amount";
    EXPECT_EQ(Newest(), nullptr);
    EXPECT_TRUE(LiveDamageNumbers().empty()) << "closed numbers leave the list";
}

TEST_F(DamageNumbers, ANumberRisesFiftyPixelsASecondFadesAndGoes) {
    AddMobile(0x20, {300, 200, 340, 260});
    auto* number = new DamageNumbersGump(0x20, 7, 33);
    // Over the top centre, less half the width (one 6-pixel glyph) and 10; its bottom on the top.
    EXPECT_EQ(number->Left(), 320 - 3 - 10);
    EXPECT_EQ(number->Top(), 200 - 10);
    const int32_t startTop = number->Top();

    std::vector<uint16_t> screen(640 * 480, 0x0421);
    Bitmap16View target{screen.data(), 640, 480, 640, PixelLayout::Rgb555};
    struct Step {
        uint32_t at;
        int32_t risen;
        bool translucent;
        bool alive;
    };
    // The rise is elapsed milliseconds times 50 / 1000, rounded down: 480 gives 24, and 1499 gives
    // 74.95, so 74. Both limits are exclusive: at 1000 the number is still opaque, at 1001
    // translucent.
    const std::vector<Step> steps = {
        {0, 0, false, true},    {480, 24, false, true}, {1000, 50, false, true},
        {1001, 50, true, true}, {1499, 74, true, true}, {1501, 75, false, false},
    };
    for (const Step& step : steps) {
        clock.Set(5000 + step.at);
        number->UpdatePosition();
        EXPECT_EQ(startTop - number->Top(), step.risen) << "at " << step.at;
        // A fresh background for each step keeps the blend from mixing with the previous step's
        // drawing.
        std::fill(screen.begin(), screen.end(), 0x0421);
        Painter painter(target);
        number->Draw(painter);
        if (!step.alive) {
            EXPECT_TRUE(number->IsClosed()) << "deleted at its first drawing after 1500 ms";
            break;
        }
        EXPECT_EQ(number->IsTranslucent(), step.translucent) << "at " << step.at;
        // The sample lies 2 pixels right and 5 down from the number's corner, on a stroke of the
        // glyph. When translucent, red 31 halves to 15, which is 0x3C00, the background's channels
        // of 1 halve to 0, and the low bit makes 0x3C01.
        const uint16_t drawn = screen[static_cast<size_t>(number->Top() + 5) * 640 + number->Left() + 2];
        // Half the world's 0x0421 and half the number's red, the lowest bit set.
        EXPECT_EQ(drawn, step.translucent ? 0x3C01 : OtherColour) << "at " << step.at;
    }
}

TEST_F(DamageNumbers, HitsOnOneMobileStackTwentyPixelsApartAndStayInsideTheView) {
    AddMobile(0x30, {300, 200, 340, 260});
    auto* first = new DamageNumbersGump(0x30, 5, 33);
    auto* second = new DamageNumbersGump(0x30, 6, 33);
    EXPECT_EQ(second->StackingOffset(), 20);
    EXPECT_EQ(second->Top(), first->Top() + 20);
    // No mobile was added for 0x31, yet a number can still be made for it.
    auto* other = new DamageNumbersGump(0x31, 6, 33);
    EXPECT_EQ(other->StackingOffset(), 0) << "another serial does not stack";

    // The mobile's centre, 720, lies beyond the 640-pixel view, so the unshifted number would be
    // out of sight.
    AddMobile(0x32, {700, 100, 740, 160});
    auto* edge = new DamageNumbersGump(0x32, 99, 33);
    EXPECT_EQ(edge->Left() + edge->Width(), 639) << "pushed left to stay inside the view";
    // Unclamped, the left edge would be 2 - 3 - 10 = -11 and the top -100 - 10 = -110; both are
    // held at 0.
    AddMobile(0x33, {0, -100, 4, 0});
    auto* top = new DamageNumbersGump(0x33, 9, 33);
    EXPECT_EQ(top->Left(), 0);
    EXPECT_EQ(top->Top(), 0);

    // The fifth stacked number would start more than 100 pixels below: it starts at the anchor.
    std::vector<DamageNumbersGump*> stack;
    AddMobile(0x34, {100, 300, 140, 360});
    // Seven hits take the offsets 0, 20, 40, 60, 80 and 100, and the last would need 120, so it
    // returns to 0. An offset of exactly 100 is still allowed.
    for (int hit = 0; hit < 7; ++hit) {
        stack.push_back(new DamageNumbersGump(0x34, 1, 33));
    }
    EXPECT_EQ(stack[5]->StackingOffset(), 100);
    EXPECT_EQ(stack[6]->StackingOffset(), 0);
}

} // namespace
