#pragma once

#include "ui/gump_kinds.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Gump;
class PacketReader;
class WorldObject;

// What the packets that open or fill windows share: their text fields, and the objects and open
// windows they name.

// The first top-level window of the kind that shows the object.
Gump* FindWindowOf(GumpKind kind, const WorldObject* object);

// Bytes of a text field up to its first NUL.
std::string TextOf(std::span<const uint8_t> bytes);

std::string CutText(std::string text, size_t characters);

// A UTF-8 field as at most the given number of UTF-16 characters, back in UTF-8 for the windows.
std::string CutUtf8(std::string_view text, size_t characters);

std::string ReadByteCountedText(PacketReader& packet);
std::string ReadWordCountedText(PacketReader& packet);

// count big-endian UTF-16 characters.
std::u16string ReadBigEndianUnicode(PacketReader& packet, size_t count);
