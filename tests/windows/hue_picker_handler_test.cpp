/*
 * Sends hue picker requests to the packet handler and checks which windows open and what goes back
 * to the server. A request carries a serial, a value and a graphic; the serial decides whether a
 * new picker opens or the open one is reused. Closing a picker writes its answer into the main
 * connection's send buffer, so a test that reads the answer has to create the connection first.
 * Process state is reset before and after each test because windows and connection are global.
 */
#include "core/hook_tables.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/hue_picker_gump.h"
#include "windows/server/server_window_handlers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HuePickerRequests : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    // Numbers go in high byte first, nine bytes in all. A smaller keep cuts the packet's end off
    // to make a short one.
    static PacketStatus Request(uint32_t serial, uint16_t value, uint16_t graphic, size_t keep = 9) {
        std::vector<uint8_t> bytes = {0x95,
                                      static_cast<uint8_t>(serial >> 24),
                                      static_cast<uint8_t>(serial >> 16),
                                      static_cast<uint8_t>(serial >> 8),
                                      static_cast<uint8_t>(serial),
                                      static_cast<uint8_t>(value >> 8),
                                      static_cast<uint8_t>(value),
                                      static_cast<uint8_t>(graphic >> 8),
                                      static_cast<uint8_t>(graphic)};
        bytes.resize(keep);
        PacketReader reader(bytes);
        return HandleHuePickerPacket(reader);
    }
    static size_t OpenWindows() { return GumpsFrontToBack().size(); }
};

TEST_F(HuePickerRequests, ARequestOpensOnePickerPerSerialThatAnswersOnce) {
    CreateMainConnection();
    EXPECT_EQ(Request(0x40000001, 0x0007, 0x0EED), PacketStatus::Handled);
    ASSERT_EQ(OpenWindows(), 1u);
    HuePickerGump* picker = HuePickerGump::FindForSerial(0x40000001);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(GumpList().front, picker);
    EXPECT_TRUE(picker->IsServerRequest());

    // Far off the screen, so the repeated request has something to put right.
    picker->MoveTo(5000, 5000, false);
    EXPECT_EQ(Request(0x40000001, 0x0008, 0x0EED), PacketStatus::Handled);
    EXPECT_EQ(OpenWindows(), 1u) << "the open picker is kept, not doubled";
    EXPECT_LT(picker->Left(), 640) << "and brought back on screen";

    EXPECT_EQ(Request(0x40000002, 0x0009, 0x0EED), PacketStatus::Handled);
    EXPECT_EQ(OpenWindows(), 2u);

    // The buffer holds everything sent so far, so comparing it whole also shows that neither the
    // opening nor the repeated request sent anything. The value stays 7 although the repeat
    // carried 8.
    picker->Close();
    const GameConnection* connection = TheMainConnection();
    const std::vector<uint8_t> sent(connection->SendBuffer(),
                                    connection->SendBuffer() + connection->SendCount());
    EXPECT_EQ(sent, (std::vector<uint8_t>{0x95, 0x40, 0, 0, 1, 0, 7, 0, 3}))
        << "the first request's value is echoed";
}

TEST_F(HuePickerRequests, AShortRequestOpensNothing) {
    // Seven bytes hold the serial and the value but end before the graphic.
    EXPECT_EQ(Request(0x40000001, 1, 2, 7), PacketStatus::Malformed);
    EXPECT_EQ(OpenWindows(), 0u);
}

} // namespace
