#pragma once

class PacketReader;

// What a handler found in its packet; the dispatcher applies the rule for each.
enum class PacketStatus {
    Handled,
    // Reported once and dropped; the connection goes on.
    Malformed,
    // Reported once, and the connection is closed: what follows cannot be trusted.
    CloseConnection,
};

// A server packet handler: reads its packet through the reader, which knows the length framing
// gave it, and says whether the packet was well formed. The bytes are valid only during the call.
using PacketHandler = PacketStatus (*)(PacketReader& packet);
