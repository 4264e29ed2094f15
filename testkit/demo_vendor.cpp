/*
 * Plays a vendor who sells a fixed stock and buys two kinds of goods, by turning client packets
 * into lists of answers. DemoVendorAnswer opens the buy window or the sell list, and
 * DemoVendorSettle handles the bill that comes back from either. Nothing is remembered between the
 * two steps: a bill is judged afresh against the tables and the backpack, and prices come from the
 * tables, not from the packet. The buy window refers to containers that DemoVendorArrival puts on
 * the vendor, so the arrival has to be sent first.
 */
#include "testkit/demo_vendor.h"

#include "testkit/demo_container_art.h"
#include "testkit/demo_packet_reads.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace testkit {

namespace {

constexpr uint32_t ItemBit = 0x40000000u;
constexpr uint32_t StockSerial = ItemBit | 0x2051u;
constexpr uint32_t SingleSerial = ItemBit | 0x2052u;
constexpr uint16_t SaleContainer = 11000;
constexpr uint16_t VendorBody = 0x0190;
constexpr uint8_t StockLayer = 26;
constexpr uint8_t SingleLayer = 27;
// North of the player, clear of the dog, who wanders east of it.
constexpr int16_t OffsetX = 0, OffsetY = -3;
constexpr uint16_t ShopGumpId = 48;
constexpr uint16_t MenuChoice = 0x15;
constexpr uint16_t BuyTag = 1;
constexpr uint16_t SellTag = 2;

struct Goods {
    uint32_t serial;
    uint16_t graphic;
    uint16_t amount;
    uint16_t hue;
    uint32_t price;
    const char* name;
    // Either StockSerial or SingleSerial: it decides which price list the goods appear in and how
    // many of them can be bought.
    uint32_t container;
};
constexpr Goods Stock[] = {
    {ItemBit | 0x2061u, 0x0F0E, 20, 0x0021, 15, "a red potion", StockSerial},
    {ItemBit | 0x2062u, 0x0EED, 500, 0x0035, 1, "gold coins", StockSerial},
    {ItemBit | 0x2063u, 0x0FF0, 3, 0, 40, "a blank book", StockSerial},
    {ItemBit | 0x2064u, 0x0EFA, 1, 0, 250, "an old spellbook", SingleSerial},
};

std::vector<uint8_t> PricesPacket(uint32_t container) {
    ServerPayload prices;
    uint8_t count = 0;
    // The count stands ahead of the entries in the packet, so the goods are counted in a pass of
    // their own, with the same container test as the pass that writes them.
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

// The price lists carry prices and names but no serials, so an entry can be tied to its goods by
// position alone: contents and prices both follow the order of Stock. The window is opened last,
// when its contents and prices have already been sent.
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

// The things the vendor buys, by graphic, and what he pays for one.
struct Wanted {
    uint16_t graphic;
    uint16_t price;
    const char* name;
};
constexpr Wanted WantedGoods[] = {
    {0x0F0E, 7, "a potion"},
    {0x0FF0, 20, "a book"},
};

std::vector<uint8_t> SellList(const std::vector<ContainedItem>& offered) {
    ServerPayload list;
    // Matches are gathered first because their number is written ahead of them. The pointers reach
    // into offered and WantedGoods, which both outlive this list. Items without a match are left
    // out, as the vendor would pay nothing for them.
    std::vector<std::pair<const ContainedItem*, const Wanted*>> bought;
    for (const ContainedItem& item : offered) {
        for (const Wanted& wanted : WantedGoods) {
            if (wanted.graphic == item.graphic) {
                bought.emplace_back(&item, &wanted);
            }
        }
    }
    list.U32(DemoVendorSerial).U16(static_cast<uint32_t>(bought.size()));
    for (const auto& [item, wanted] : bought) {
        const std::string name = wanted->name;
        list.U32(item->serial).U16(item->graphic).U16(item->hue).U16(item->amount).U16(wanted->price);
        // Unlike in the price lists, the length leaves out the NUL and none is written: "a book"
        // counts 6.
        list.U16(static_cast<uint32_t>(name.size())).Text(name, name.size());
    }
    return MakeServerPacket(0x9E, list.Bytes());
}

const Wanted* WantedOf(uint16_t graphic) {
    for (const Wanted& wanted : WantedGoods) {
        if (wanted.graphic == graphic) {
            return &wanted;
        }
    }
    return nullptr;
}

const Goods* GoodsOf(uint32_t serial) {
    for (const Goods& goods : Stock) {
        if (goods.serial == serial) {
            return &goods;
        }
    }
    return nullptr;
}

// How many of the goods one bill may buy: the single things one, the others the stock shown.
uint16_t Available(const Goods& goods) {
    return goods.container == SingleSerial ? uint16_t{1} : goods.amount;
}

// The vendor's answer to a bill: 0 ends the trade and closes its windows, 1 keeps them for another try.
std::vector<uint8_t> EndOfTrade(bool keepOpen) {
    return MakeServerPacket(0x3B, ServerPayload().U32(DemoVendorSerial).U8(keepOpen ? 1 : 0).Bytes());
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

std::vector<std::vector<uint8_t>> DemoVendorAnswer(const std::vector<uint8_t>& packet,
                                                   const std::vector<ContainedItem>& offered) {
    // The top bit is masked off, so a request that has it set still counts as a use of the vendor.
    if (packet.size() >= 5 && packet[0] == 0x06 && (ReadU32(packet, 1) & 0x7FFFFFFFu) == DemoVendorSerial) {
        return BuyWindow();
    }
    // A choice from the vendor's context menu: extended command, serial, tag.
    if (packet.size() >= 11 && packet[0] == 0xBF && ReadU16(packet, 3) == MenuChoice &&
        ReadU32(packet, 5) == DemoVendorSerial) {
        const uint16_t tag = ReadU16(packet, 9);
        if (tag == BuyTag) {
            return BuyWindow();
        }
        if (tag == SellTag) {
            return {SellList(offered)};
        }
        return {};
    }
    return {};
}

bool IsDemoVendorBill(const std::vector<uint8_t>& packet) {
    // The vendor's serial ends at byte 7; a buy bill then has one byte before its entries and a
    // sell bill two, hence the minimum sizes of 8 and 9. DemoVendorSettle relies on them for its
    // reads.
    return packet.size() >= 8 && (packet[0] == 0x3B || (packet[0] == 0x9F && packet.size() >= 9)) &&
           ReadU32(packet, 3) == DemoVendorSerial;
}

std::vector<std::vector<uint8_t>> DemoVendorSettle(const std::vector<uint8_t>& packet,
                                                   DemoContainers& backpack) {
    if (!IsDemoVendorBill(packet)) {
        return {};
    }
    std::vector<std::vector<uint8_t>> told;
    if (packet[0] == 0x9F) {
        // Sold: serial and amount per entry, after the vendor and the count.
        constexpr size_t First = 9, EntrySize = 6;
        // The stated count is held to the entries that really fit: a bill of 21 bytes has room for
        // (21 - 9) / 6 = 2, even if it claims 5. The subtraction can't wrap, as a sell bill has at
        // least 9 bytes here.
        const size_t count = std::min<size_t>(ReadU16(packet, 7), (packet.size() - First) / EntrySize);
        uint32_t earned = 0;
        for (size_t entry = 0; entry < count; ++entry) {
            const size_t at = First + entry * EntrySize;
            const std::optional<ContainedItem> item = backpack.Find(ReadU32(packet, at));
            const Wanted* wanted = item ? WantedOf(item->graphic) : nullptr;
            if (wanted == nullptr) {
                continue;
            }
            if (auto taken = backpack.Take(item->serial, ReadU16(packet, at + 4))) {
                // The pay follows the number Take returns and not the amount in the bill: 3
                // potions at 7 earn 21.
                earned += taken->first * uint32_t{wanted->price};
                told.push_back(std::move(taken->second));
            }
        }
        for (std::vector<uint8_t>& pile : backpack.Add(DemoContainerGraphics::Coins, 0, earned)) {
            told.push_back(std::move(pile));
        }
        told.push_back(VendorSays(earned > 0 ? "A fair price for fair goods." : "Nothing, then?"));
        told.push_back(EndOfTrade(false));
        return told;
    }
    // Bought: layer, serial and amount per entry, after the vendor and the flag.
    constexpr size_t First = 8, EntrySize = 7;
    struct Bought {
        const Goods* goods;
        uint16_t amount;
    };
    std::vector<Bought> bought;
    // Summed in 64 bits, so that a long bill can't wrap round to a price the gold would cover.
    uint64_t price = 0;
    for (size_t at = First; at + EntrySize <= packet.size(); at += EntrySize) {
        const Goods* goods = GoodsOf(ReadU32(packet, at + 1));
        // An unknown serial gives 0, which drops the entry. A larger amount is cut down to what is
        // available: asking for 10 blank books buys 3 and adds 3 * 40 = 120 to the price.
        const uint16_t amount = goods != nullptr ? std::min(ReadU16(packet, at + 5), Available(*goods)) : 0;
        if (amount > 0) {
            bought.push_back({goods, amount});
            price += uint64_t{goods->price} * amount;
        }
    }
    if (bought.empty()) {
        return {VendorSays("Nothing, then?"), EndOfTrade(false)};
    }
    // The whole bill is priced before anything changes, so a refused one leaves the backpack as it
    // was. The window stays open for the player to try a smaller purchase.
    if (price > backpack.Gold()) {
        return {VendorSays("Thou hast not the gold for that."), EndOfTrade(true)};
    }
    told = backpack.Pay(static_cast<uint32_t>(price));
    for (const Bought& each : bought) {
        for (std::vector<uint8_t>& pile : backpack.Add(each.goods->graphic, each.goods->hue, each.amount)) {
            told.push_back(std::move(pile));
        }
    }
    told.push_back(VendorSays("Thank thee for thy custom."));
    told.push_back(EndOfTrade(false));
    return told;
}

} // namespace testkit
