/*
 * Answers the mouse handling's questions by forwarding them to the program's free functions, and
 * holds the switch that lets a test substitute its own answers. Callers go through
 * TheMouseNeighbours(), which reads a pointer kept per context, so a replacement takes effect from
 * the next lookup.
 */
#include "shell/mouse_neighbours.h"

#include "core/hook_tables.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "ui/gump_hit_test.h"
#include "ui/window_list_state.h"
#include "view/object_picking.h"
#include "windows/help/object_help.h"

namespace {

constexpr size_t ObjectHelpPacketBytes = 16;

const MouseNeighbours& ProgramNeighbours() {
    static const ProgramMouseNeighbours neighbours;
    return neighbours;
}

// The neighbours the mouse handling asks: the program's own until a test hands in others.
struct MouseNeighbourSlot {
    // The default initialiser makes a newly created slot answer with the program's own neighbours,
    // so the pointer needs no set-up call before first use.
    const MouseNeighbours* neighbours = &ProgramNeighbours();
};

} // namespace

Gump* ProgramMouseNeighbours::FindGumpAtPoint(int32_t x, int32_t y, Gump* excluded,
                                              bool passThroughBarks) const {
    // The leading :: is essential here and in the other forwarders of the same name: without it
    // the method would call itself without end.
    return ::FindGumpAtPoint(x, y, excluded, passThroughBarks);
}

Gump* ProgramMouseNeighbours::ModalGump() const {
    return TheWindowList().ModalGump.Get();
}

std::vector<Gump*> ProgramMouseNeighbours::GumpsFrontToBack() const {
    return ::GumpsFrontToBack();
}

Gump* ProgramMouseNeighbours::ObjectHelpGump() const {
    return ::ObjectHelpGump();
}

void ProgramMouseNeighbours::DeleteObjectHelpGump() const {
    ::DeleteObjectHelpGump();
}

uint32_t ProgramMouseNeighbours::ContainerItemAt(Gump* container, int32_t x, int32_t y) const {
    return ContainerItemSerialAt(container, x, y);
}

uint32_t ProgramMouseNeighbours::ServerObjectAt(int32_t x, int32_t y) const {
    return ServerObjectSerialAtScreenPoint(x, y);
}

uint32_t ProgramMouseNeighbours::PopupHelpCandidateAt(int32_t x, int32_t y) const {
    return PopupHelpCandidateAtScreenPoint(x, y);
}

bool ProgramMouseNeighbours::ObjectExists(uint32_t serial) const {
    return WorldObjectExists(serial);
}

void ProgramMouseNeighbours::SendObjectHelpRequest(uint32_t serial) const {
    PacketWriter packet(ObjectHelpPacketBytes);
    BuildObjectHelpRequestPacket(packet, serial, 0);
    SendPacket(packet);
}

const MouseNeighbours& TheMouseNeighbours() {
    return *ContextObject<MouseNeighbourSlot>().neighbours;
}

void UseMouseNeighbours(const MouseNeighbours& neighbours) {
    // Only the address is kept, so a test must restore the program's neighbours before its own
    // object is destroyed.
    ContextObject<MouseNeighbourSlot>().neighbours = &neighbours;
}

void RestoreMouseNeighbours() {
    UseMouseNeighbours(ProgramNeighbours());
}
