#pragma once

#include <cstdint>

// The groups of top-level windows that certain events close.
void CloseAllGumps();
// The death packet: spares the journal, skills, radar, paperdolls, item properties and party chat;
// server-described windows reply with button 0 first.
void CloseGumpsOnServerRequest();
void CloseGumpsForHouseDesign();
// Everything but the world view, its edges, the speech line and the pointer arrow.
void CloseTransientGumps();
void CloseGenericGumpsOfType(uint32_t typeId, int32_t buttonId);
