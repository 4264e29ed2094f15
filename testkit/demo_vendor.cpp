#include "testkit/demo_vendor.h"

#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <string>

namespace testkit {

namespace {

constexpr uint32_t ItemBit = 0x40000000u;
constexpr uint32_t StockSerial = ItemBit | 0x2051u;
constexpr uint32_t SingleSerial = ItemBit | 0x2052u;
constexpr uint16_t SaleContainer = 11000;
constexpr uint16_t VendorBody = 0x0190;
constexpr uint8_t StockLayer = 26;
constexpr uint8_t SingleLayer = 27;
constexpr int16_t OffsetX = 3, OffsetY = -2;
constexpr uint16_t ShopGumpId = 48;

struct Goods {
    uint32_t serial;
    uint16_t graphic;
    uint16_t amount;
    uint16_t hue;
    uint32_t price;
    const char* name;
    uint32_t container;
};
constexpr Goods Stock[] = {
    {ItemBit | 0x2061u, 0x0F0E, 20, 0x0021, 15, "a red potion", StockSerial},
    {ItemBit | 0x2062u, 0x0EED, 500, 0x0035, 1, "gold coins", StockSerial},
    {ItemBit | 0x2063u, 0x0FF0, 3, 0, 40, "a blank book", StockSerial},
    {ItemBit | 0x2064u, 0x0EFA, 1, 0, 250, "an old spellbook", SingleSerial},
};

uint32_t ReadU32(const std::vector<uint8_t>& packet, size_t at) {
    return (uint32_t{packet[at]} << 24) | (uint32_t{packet[at + 1]} << 16) | (uint32_t{packet[at + 2]} << 8) |
           packet[at + 3];
}

std::vector<uint8_t> PricesPacket(uint32_t container) {
    ServerPayload prices;
    uint8_t count = 0;
    for (const Goods& goods : Stock) {
        count += goods.container == container ? 1 : 0;
    }
    prices.U32(container).U8(count);
    for (const Goods& goods : Stock) {
        if (goods.container != container) {
            continue;
        }
        const std::string name = goods.name;
        // The name's length counts its NUL.
        prices.U32(goods.price).U8(static_cast<uint32_t>(name.size() + 1)).Text(name, name.size() + 1);
    }
    return MakeServerPacket(0x74, prices.Bytes());
}

std::vector<std::vector<uint8_t>> BuyWindow() {
    std::vector<ContainedItem> contents;
    uint16_t x = 10;
    for (const Goods& goods : Stock) {
        contents.push_back({goods.serial, goods.graphic, 0, goods.amount, x, 20, goods.container, goods.hue});
        x += 10;
    }
    return {ContainerContentsPacket(contents), PricesPacket(StockSerial), PricesPacket(SingleSerial),
            OpenContainerPacket(DemoVendorSerial, ShopGumpId)};
}

std::vector<uint8_t> VendorSays(const std::string& text) {
    ServerPayload speech;
    speech.U32(DemoVendorSerial).U16(VendorBody).U8(0).U16(0x03B2).U16(3);
    speech.Text("vendor", 30).Text(text, text.size() + 1);
    return MakeServerPacket(0x1C, speech.Bytes());
}

} // namespace

std::vector<std::vector<uint8_t>> DemoVendorArrival(uint16_t x, uint16_t y) {
    const MobileState vendor{.serial = DemoVendorSerial,
                             .body = VendorBody,
                             .x = static_cast<uint16_t>(x + OffsetX),
                             .y = static_cast<uint16_t>(y + OffsetY),
                             .direction = 4,
                             .hue = 0x83EA,
                             .notoriety = 1};
    return {MobileIncomingPacket(vendor, {{StockSerial, SaleContainer, StockLayer, 0},
                                          {SingleSerial, SaleContainer, SingleLayer, 0}})};
}

std::vector<std::vector<uint8_t>> DemoVendorAnswer(const std::vector<uint8_t>& packet) {
    if (packet.size() >= 5 && packet[0] == 0x06 && (ReadU32(packet, 1) & 0x7FFFFFFFu) == DemoVendorSerial) {
        return BuyWindow();
    }
    // A signed bill: the vendor thanks the player and the trade ends, which closes the windows.
    if (packet.size() >= 8 && packet[0] == 0x3B && ReadU32(packet, 3) == DemoVendorSerial) {
        return {VendorSays(packet.size() > 8 ? "Thank thee for thy custom." : "Nothing, then?"),
                MakeServerPacket(0x3B, ServerPayload().U32(DemoVendorSerial).U8(0).Bytes())};
    }
    return {};
}

} // namespace testkit
