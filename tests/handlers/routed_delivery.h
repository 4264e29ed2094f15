#pragma once

#include "handlers/packet_routing.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "testkit/server_protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Every packet through the handler the client routes it to, as it arrives off the wire; each one is
// expected to be taken whole.
inline void DeliverRouted(const std::vector<std::vector<uint8_t>>& packets) {
    for (std::vector<uint8_t> packet : packets) {
        if (testkit::ServerIsVariable(packet[0])) {
            LengthFieldToHostOrder(packet.data());
        }
        const PacketHandler handler = RoutedHandlerFor(packet[0]);
        ASSERT_NE(handler, nullptr) << int{packet[0]};
        PacketReader reader(packet);
        EXPECT_EQ(handler(reader), PacketStatus::Handled) << int{packet[0]};
    }
}
