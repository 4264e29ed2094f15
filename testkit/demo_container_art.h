#pragma once

#include <cstdint>

namespace testkit {

class IndexWriter;
class TileDataWriter;

// The containers of the demo world and what lies in them.
namespace DemoContainerGraphics {
inline constexpr uint16_t Chest = 0x0E42;
inline constexpr uint16_t Coins = 0x0EED;
inline constexpr uint16_t Potion = 0x0F0E;
inline constexpr uint16_t Spellbook = 0x0EFA;
inline constexpr uint16_t Book = 0x0FF0;
} // namespace DemoContainerGraphics

// The window arts of the backpack (60, with its minimised 80) and of the chest (73), the amount
// picker and its OK button.
void AddDemoContainerArt(IndexWriter& gumps);
// Item pictures: the backpack, the chest, the coins in their three pile sizes, the potion and the
// books.
void AddDemoItemArt(IndexWriter& art);
// Their tile records: the chest holds things and bears things, the coins stack.
void AddDemoContainerTiles(TileDataWriter& tiles);

} // namespace testkit
