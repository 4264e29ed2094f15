#pragma once

#include "net/packet_handler.h"

// Server packet handlers of the entry into the world: the login confirmation that places the player,
// the login complete, and the map and season changes. Each reads its packet through its PacketReader
// and reports what it found.
PacketStatus HandleLoginConfirmPacket(PacketReader& packet);
PacketStatus HandleLoginCompletePacket(PacketReader& packet);
PacketStatus HandleMapChangePacket(PacketReader& packet);
PacketStatus HandleSeasonPacket(PacketReader& packet);

// The world is shown: the per-character settings, the display mode, the desktop layout.
void EnterGameDisplay();
// Releases the map statics and rebuilds the view's cells, for terrain drawn in another season; also
// what follows the world model's FacetChanged.
void ReleaseViewCachesForSeason();
