#pragma once

#include "net/packet_handler.h"

// Windows the server describes: menus, the hue picker, generic gumps, signs, and web pages
// offered to the browser.
PacketStatus HandleMenuPacket(PacketReader& packet);
PacketStatus HandleHuePickerPacket(PacketReader& packet);
PacketStatus HandleGenericGumpPacket(PacketReader& packet);
PacketStatus HandleSignPacket(PacketReader& packet);
PacketStatus HandleWebPagePacket(PacketReader& packet);
