#pragma once

#include <cstdint>

class Gump;
class Container;
class DynamicObject;
class Mobile;

// Every paperdoll window of the mobile redraws after an equipment change.
void InvalidatePaperdollsOf(const Mobile* mobile);
// The minimap rebuilds around the player when it is open.
void RebuildRadar();
// Every vendor window of the vendor lowers its quantities to the stock for the serial and redraws.
void RefreshVendorStock(const DynamicObject* vendor, uint32_t itemSerial);
// Whether the serial is one of the party's members.
bool IsPartyMember(uint32_t serial);
// The serial of the container a secure-trade window trades from.
uint32_t TradeWindowContainerSerial(const Gump* tradeWindow);
