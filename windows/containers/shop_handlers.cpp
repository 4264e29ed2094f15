/*
 * Turns the server's vendor packets into shop prices and shop windows. Each handler reads its
 * whole packet before touching the world or a window, so a malformed one changes nothing. The buy
 * list writes prices and names onto items already lying in a container, the sell list opens a new
 * window from the offers it carries, and the done packet revives or closes the vendor's open
 * windows. A serial that finds no fitting object is no error: the packet then counts as handled.
 */
#include "windows/containers/shop_handlers.h"

#include "net/packet_fields.h"
#include "resources/def_tables.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "windows/containers/shop_gump.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lookup.h"

#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint16_t ArtTableOffset = 0x4000;
constexpr uint16_t GraphicMask = 0x3FFF;

// A graphic that "art.def" replaces shows its replacement, and a hue of 0 takes the table's.
void ApplyArtTableRule(uint16_t& graphic, uint16_t& hue) {
    const DefTable* art = DefTables::Get(DefTableSlot::Art);
    // The table is keyed by art id, so graphic 0x0123 is looked up as 0x4123. Masking first keeps
    // the sum at 0x7FFF or below.
    const auto artId = static_cast<uint16_t>((graphic & GraphicMask) + ArtTableOffset);
    const DefEntry* entry = art != nullptr ? art->Find(artId) : nullptr;
    if (entry == nullptr) {
        return;
    }
    // A hue the packet did send wins over the table's.
    if (hue == 0) {
        hue = static_cast<uint16_t>(entry->value);
    }
    graphic = static_cast<uint16_t>((art->Lookup(artId, 0) - ArtTableOffset) & GraphicMask);
}

} // namespace

PacketStatus HandleShopBuyListPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t count = packet.ReadByte();
    struct Offer {
        uint32_t price = 0;
        std::string name;
    };
    std::vector<Offer> offers;
    for (uint8_t i = 0; i < count && !packet.IsBad(); ++i) {
        Offer offer;
        offer.price = packet.ReadUInt32();
        // The name's last byte is its NUL; a length of 0 gives no name.
        const std::span<const uint8_t> name = packet.ReadBytes(packet.ReadByte());
        offer.name = TextOf(name.first(name.empty() ? 0 : name.size() - 1));
        offers.push_back(std::move(offer));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Container* container = AsContainer(FindObjectBySerial(serial));
    if (container == nullptr) {
        return PacketStatus::Handled;
    }
    // The old prices and names go first because the list may be shorter than the contents: with
    // five items and three offers, the last two end at price 0 without a name.
    for (DynamicObject* child = container->FirstChild(); child != nullptr;
         child = Container::NextChild(*child)) {
        child->shopPrice = 0;
        child->shopName.clear();
    }
    DynamicObject* child = container->FirstChild();
    // Offers carry no serial and are matched by position, the first to the first child and so on.
    // Offers beyond the last child are dropped.
    for (const Offer& offer : offers) {
        if (child == nullptr) {
            break;
        }
        child->shopPrice = offer.price;
        if (!offer.name.empty()) {
            child->shopName = offer.name;
        }
        child = Container::NextChild(*child);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleShopSellListPacket(PacketReader& packet) {
    const uint32_t vendorSerial = packet.ReadUInt32();
    const uint16_t count = packet.ReadUInt16();
    // Every item takes at least its fixed fields.
    constexpr size_t FixedItemBytes = 14;
    // Tested before the reserve, so the count cannot claim more memory than the packet's length
    // backs: three items need at least 42 bytes left.
    if (packet.IsBad() || packet.Remaining() < size_t{count} * FixedItemBytes) {
        return PacketStatus::Malformed;
    }
    std::vector<ShopSaleEntry> items;
    items.reserve(count);
    for (uint16_t i = 0; i < count && !packet.IsBad(); ++i) {
        ShopSaleEntry item;
        item.serial = packet.ReadUInt32();
        item.graphic = packet.ReadUInt16();
        item.hue = packet.ReadUInt16();
        item.amount = packet.ReadUInt16();
        item.price = packet.ReadUInt16();
        item.name = ReadWordCountedText(packet);
        ApplyArtTableRule(item.graphic, item.hue);
        items.push_back(std::move(item));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Mobile* vendor = vendorSerial != 0 ? AsMobile(FindObjectBySerial(vendorSerial)) : nullptr;
    if (vendor == nullptr || items.empty()) {
        return PacketStatus::Handled;
    }
    // The vendor's earlier shop window, buying or selling, makes way for the new offers.
    if (Gump* open = FindWindowOf(GumpKind::ShopGump, vendor)) {
        open->Close();
    }
    OpenShopForSale(vendor, items);
    return PacketStatus::Handled;
}

PacketStatus HandleShopDonePacket(PacketReader& packet) {
    const uint32_t vendorSerial = packet.ReadUInt32();
    const uint8_t flag = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* vendor = FindObjectBySerial(vendorSerial);
    if (vendor == nullptr || flag > 1) {
        return PacketStatus::Handled;
    }
    // The windows are gathered first and acted on afterwards, so that closing one cannot disturb
    // the walk over the gump list.
    std::vector<Gump*> shops;
    for (Gump* gump : GumpsFrontToBack()) {
        if (gump_cast<ShopGump>(gump) != nullptr && !gump->IsClosed() && gump->OwnerObject() == vendor) {
            shops.push_back(gump);
        }
    }
    // 1 keeps the windows open and usable again, 0 closes them.
    if (flag == 1) {
        for (Gump* shop : shops) {
            ReopenShopWindow(shop);
        }
        return PacketStatus::Handled;
    }
    for (Gump* shop : shops) {
        CloseShopWindowQuietly(shop);
    }
    return PacketStatus::Handled;
}
