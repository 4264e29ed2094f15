/*
 * Opens a mobile's paperdoll when the packet asks for it, or brings back the one already on
 * screen. The fields are read in packet order, serial, title and flags, and nothing is looked up
 * until the whole read has proved good. A new window is built, linked and only then placed.
 */
#include "windows/character/paperdoll_handlers.h"

#include "display/display_geometry.h"
#include "net/packet_fields.h"
#include "resources/gump_art.h"
#include "ui/gump.h"
#include "ui/menu_bar_clearance.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"
#include "world/mobile.h"
#include "world/object_lookup.h"

#include <string>

namespace {

constexpr size_t PaperdollTitleLength = 60;
constexpr int32_t OwnPaperdollArt = 10;
constexpr int32_t OtherPaperdollArt = 11;

} // namespace

PacketStatus HandlePaperdollPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const std::string title = TextOf(packet.ReadBytes(PaperdollTitleLength));
    const uint8_t flags = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Mobile* mobile = AsMobile(FindObjectBySerial(serial));
    // An unknown serial counts as handled, since the packet itself was well formed.
    if (mobile == nullptr) {
        return PacketStatus::Handled;
    }
    // An open window keeps its own title and flags; those just read are dropped.
    if (Gump* open = FindWindowOf(GumpKind::PaperdollGump, mobile)) {
        if (open->IsMinimised()) {
            open->Restore();
        }
        open->ClampToScreen();
        open->BringToFront(false);
        return PacketStatus::Handled;
    }
    int32_t width = 0;
    int32_t height = 0;
    GetGumpArtSize(mobile->IsPlayer() ? OwnPaperdollArt : OtherPaperdollArt, &width, &height);
    auto* paperdoll = new PaperdollGump(TheDisplayGeometry().GameAreaSize.width - width, 0, nullptr, mobile,
                                        title, (flags & 1u) != 0);
    paperdoll->Link(nullptr);
    if (TakePaperdollOutsideRequest()) {
        paperdoll->PlaceOutsideGameView();
    } else {
        PlaceBelowMenuBar(*paperdoll);
    }
    // Bit 0 went to the constructor as the war state, so a byte of 3 sets both.
    if ((flags & 2u) != 0) {
        SetPaperdollFlags(paperdoll, 1);
    }
    return PacketStatus::Handled;
}
