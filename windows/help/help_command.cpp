// The server's help command: open a topic, take the waiting mark off, place the help window, and
// switch its dragging and its closing by right click.
#include "display/display_geometry.h"
#include "net/packet_fields.h"
#include "windows/help/context_help_gump.h"
#include "windows/help/help_pages.h"
#include "windows/server/extended_command_windows.h"

namespace {

enum HelpCommandKind : uint8_t { OpenTopic = 1, ClearWaiting = 2, Place = 3, Fix = 4, Pin = 5 };

// The window on a 3 x 3 grid over the game area, positions 1 to 9 row by row; other positions
// leave it where it is.
void PlaceOnGrid(ContextHelpGump& window, uint8_t position) {
    if (position >= 1 && position <= 9) {
        const int32_t column = (position - 1) % 3;
        const int32_t row = (position - 1) / 3;
        const int32_t spanX = TheDisplayGeometry().GameAreaSize.width - ContextHelpGump::WindowWidth;
        const int32_t spanY = TheDisplayGeometry().GameAreaSize.height - ContextHelpGump::WindowHeight;
        window.MoveTo(column * spanX / 2, row * spanY / 2, false);
    }
    window.ClampToScreen();
    window.BringToFront(false);
}

} // namespace

PacketStatus HandleHelpCommand(PacketReader& packet) {
    const uint8_t kind = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (kind == OpenTopic) {
        const uint32_t topic = packet.ReadUInt32();
        const uint8_t openWindow = packet.ReadByte();
        if (packet.IsBad()) {
            return PacketStatus::Malformed;
        }
        OpenHelpTopic(static_cast<int32_t>(topic), openWindow != 0);
        return PacketStatus::Handled;
    }
    if (kind == ClearWaiting) {
        Help::ClearHelpWaiting();
        return PacketStatus::Handled;
    }
    if (kind != Place && kind != Fix && kind != Pin) {
        return PacketStatus::Handled;
    }
    const uint8_t value = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    ContextHelpGump* window = ContextHelpGump::Current();
    if (window == nullptr) {
        return PacketStatus::Handled;
    }
    if (kind == Place) {
        PlaceOnGrid(*window, value);
    } else if (kind == Fix) {
        window->SetMovable(value == 0);
    } else {
        window->SetPinned(value != 0);
    }
    return PacketStatus::Handled;
}
