#pragma once

#include "platform/outside_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class HouseDesign;

// The text of a "Multicache.dat": a version line, then for each design a header line (serial,
// revision, piece count, recorded x, y, z, use count) followed by one line per piece (graphic, hue,
// x, y, z). Lines are read as the designer's other text files are.
inline constexpr int64_t SavedDesignFileVersion = 5;

// Where the designs of one cache file wait to be read: the file itself, kept open so that a design is
// read only when a house needs it (a save writes a new file under the name and never this one), or a
// copy of the text.
class SavedDesignBytes {
  public:
    explicit SavedDesignBytes(platform::OutsideFile file);
    explicit SavedDesignBytes(std::string text);

    uint64_t Size() const { return size_; }
    // Fills `into` with the bytes from `offset` on; false when they are no longer all there.
    bool Read(uint64_t offset, std::span<char> into);

  private:
    platform::OutsideFile file_;
    std::string text_;
    uint64_t size_;
};

// Where a design's piece lines lie among the bytes, and how many pieces they hold.
struct SavedDesignBody {
    uint64_t offset = 0;
    uint64_t length = 0;
    size_t pieceCount = 0;
};

struct SavedDesignHeader {
    uint32_t serial = 0;
    uint32_t revision = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int32_t useCount = 1;
    SavedDesignBody body;
};

// The designs in file order, at most `most` of them (the file holds the most recently used first),
// their piece lines stepped over without being read. Nothing when the file is damaged (a design of
// more than `maxPieces` pieces, larger than any the server can send) and none of it may be trusted.
std::optional<std::vector<SavedDesignHeader>> ReadSavedDesignIndex(SavedDesignBytes& bytes, size_t most,
                                                                   size_t maxPieces);

// Appends the pieces of a body as the index found it to the design, which has room for exactly as
// many; false when the bytes no longer hold exactly that many piece lines.
bool ReadSavedDesignPieces(std::string_view body, HouseDesign& design);
// Whether the bytes still hold exactly that many piece lines, checked without reading the pieces.
bool HoldsSavedDesignPieces(std::string_view body, size_t pieceCount);
