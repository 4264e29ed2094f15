/*
 * Runs the villager's side of a trade as a small state machine that turns client packets into
 * lists of packets to send back. Answer filters through Handles, then passes a dropped item to
 * Give, which opens the trade or adds to it, and treats a 0x6F as a cancel or a change of the
 * player's accept. While the trade is open, given_ holds the items in the player's box; Close
 * empties it whichever way the trade ends. The order within each list matters, since later packets
 * name objects that earlier ones create.
 */
#include "testkit/demo_trade.h"

#include "testkit/demo_container_art.h"
#include "testkit/demo_packet_reads.h"
#include "testkit/demo_party.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

namespace testkit {

namespace {

constexpr uint8_t StartAction = 0;
constexpr uint8_t CloseAction = 1;
constexpr uint8_t UpdateAction = 2;
constexpr size_t TradeNameWidth = 30;
// Where the given items and the received coins lie in their containers.
constexpr uint16_t FirstPlaceX = 30, PlaceY = 40, PlaceStep = 20;
constexpr uint16_t BackpackPlaceX = 40, BackpackPlaceY = 100;

std::vector<uint8_t> TradePacket(uint8_t action, uint32_t first, uint32_t second, uint32_t third) {
    ServerPayload payload;
    payload.U8(action).U32(first).U32(second).U32(third).U8(0);
    return MakeServerPacket(0x6F, payload.Bytes());
}

std::vector<uint8_t> TradeStart(uint32_t partner, uint32_t own, uint32_t partnerBox, const char* name) {
    ServerPayload payload;
    payload.U8(StartAction).U32(partner).U32(own).U32(partnerBox).U8(1).Text(name, TradeNameWidth);
    return MakeServerPacket(0x6F, payload.Bytes());
}

// The villager is happy with whatever lies in the player's box.
std::vector<uint8_t> PartnerAccepts() {
    // The first flag is the player's accept and the second is hers, so this also shows the
    // player's as not set.
    return TradePacket(UpdateAction, DemoTrade::OwnBoxSerial, 0, 1);
}

} // namespace

bool DemoTrade::Handles(const std::vector<uint8_t>& packet, const DemoContainers& containers) const {
    switch (packet[0]) {
    case 0x08: {
        // The villager is a valid target at any time, because a drop on her is what starts a
        // trade; the player's box counts only while a trade is open.
        const uint32_t target = ReadU32(packet, 10);
        return containers.Carries(ReadU32(packet, 1)) &&
               (target == DemoVillagerSerial || (open_ && target == OwnBoxSerial));
    }
    case 0x6F:
        return open_ && ReadU32(packet, 4) == OwnBoxSerial;
    default:
        return false;
    }
}

std::vector<std::vector<uint8_t>> DemoTrade::Answer(const std::vector<uint8_t>& packet, uint32_t player,
                                                    DemoContainers& containers) {
    if (!Handles(packet, containers)) {
        return {};
    }
    if (packet[0] == 0x08) {
        return Give(packet, player, containers);
    }
    const uint8_t action = packet.size() > 3 ? packet[3] : 0xFF;
    if (action == CloseAction) {
        return Close(false, containers);
    }
    if (action == UpdateAction) {
        // A 0 here means that the player's accept is off: the trade stays open with only her
        // accept set.
        if (ReadU32(packet, 8) == 0) {
            return {PartnerAccepts()};
        }
        std::vector<std::vector<uint8_t>> answers{TradePacket(UpdateAction, OwnBoxSerial, 1, 1)};
        for (std::vector<uint8_t>& answer : Close(true, containers)) {
            answers.push_back(std::move(answer));
        }
        return answers;
    }
    return {};
}

void DemoTrade::Cancel(DemoContainers& containers) {
    if (open_) {
        // The packets Close returns are dropped, as the player is no longer there to receive them;
        // the call is made for its effect on the containers and on the trade's state.
        Close(false, containers);
    }
}

std::vector<std::vector<uint8_t>> DemoTrade::Give(const std::vector<uint8_t>& drop, uint32_t player,
                                                  DemoContainers& containers) {
    std::optional<ContainedItem> item = containers.TakeCarried();
    if (!item || ReadU32(drop, 1) != item->serial) {
        return {};
    }
    item->containerSerial = OwnBoxSerial;
    // The places run 30, 50, 70, 90 and start over at 30 for the fifth item. given_ holds only the
    // earlier items at this point, so the first one gets place 0.
    item->x = static_cast<uint16_t>(FirstPlaceX + PlaceStep * (given_.size() % 4));
    item->y = PlaceY;
    given_.push_back(*item);
    std::vector<std::vector<uint8_t>> answers;
    if (!open_) {
        open_ = true;
        // Both boxes and what lies in them exist before the start, so that the window shows them.
        answers.push_back(
            ContainerItemPacket({.serial = OwnBoxSerial, .graphic = BoxGraphic, .containerSerial = player}));
        answers.push_back(ContainerItemPacket(
            {.serial = PartnerBoxSerial, .graphic = BoxGraphic, .containerSerial = DemoVillagerSerial}));
        answers.push_back(ContainerItemPacket({.serial = offerSerial_,
                                               .graphic = DemoContainerGraphics::Coins,
                                               .amount = OfferAmount,
                                               .x = FirstPlaceX,
                                               .y = PlaceY,
                                               .containerSerial = PartnerBoxSerial}));
        answers.push_back(ContainerItemPacket(*item));
        answers.push_back(MakeServerPacket(0x29, {}));
        answers.push_back(TradeStart(DemoVillagerSerial, OwnBoxSerial, PartnerBoxSerial, PartnerName));
    } else {
        // A changed offer takes back both accepts; she accepts again.
        answers.push_back(ContainerItemPacket(*item));
        answers.push_back(MakeServerPacket(0x29, {}));
        answers.push_back(TradePacket(UpdateAction, OwnBoxSerial, 0, 0));
    }
    answers.push_back(PartnerAccepts());
    return answers;
}

// A completed trade puts only the coins into the backpack and simply forgets the given items.
// Otherwise only the given items go back, and the coins are not handed over.
std::vector<std::vector<uint8_t>> DemoTrade::Close(bool completed, DemoContainers& containers) {
    std::vector<std::vector<uint8_t>> answers{TradePacket(CloseAction, OwnBoxSerial, 0, 0),
                                              DeleteObjectPacket(OwnBoxSerial),
                                              DeleteObjectPacket(PartnerBoxSerial)};
    if (completed) {
        answers.push_back(containers.PutInBackpack(
            {.serial = offerSerial_, .graphic = DemoContainerGraphics::Coins, .amount = OfferAmount},
            BackpackPlaceX, BackpackPlaceY));
        // These coins went into the backpack under this serial, so the next trade's offer needs a
        // new one. A cancelled offer never got there, and its serial is used again.
        ++offerSerial_;
    } else {
        uint16_t x = BackpackPlaceX;
        for (const ContainedItem& item : given_) {
            answers.push_back(containers.PutInBackpack(item, x, BackpackPlaceY));
            x = static_cast<uint16_t>(x + PlaceStep);
        }
    }
    given_.clear();
    open_ = false;
    return answers;
}

} // namespace testkit
