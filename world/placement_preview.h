#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// One piece of what the player is about to place, at its offset from the cursor's cell.
struct PreviewComponent {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint16_t graphic = 0;
    uint16_t hue = 0;
};

struct PreviewComponentList {
    // "multi" or "objlist".
    std::string name;
    std::vector<PreviewComponent> components;
};

// One object of an object-list target: five 32-bit values.
struct ObjectListRecord {
    int32_t graphic = 0;
    int32_t hue = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// Shows under the cursor the components of a multi or an object list the player is about to
// place, as placement pieces.
class PlacementPreview {
  public:
    // A component list of every record of the multi, offsets taken relative to the given ones; false
    // (and the old list kept) when the multi has no records.
    bool LoadMulti(int32_t multiId, int32_t offsetX, int32_t offsetY, int32_t offsetZ);
    void LoadObjectList(std::span<const ObjectListRecord> records, int32_t offsetX, int32_t offsetY,
                        int32_t offsetZ);
    // Puts a piece of every component around the cell, on the height the house designer's tool
    // chooses.
    void PlaceAt(int32_t atX, int32_t atY);
    void ClearPieces();
    // The end of targeting: a list loaded by this preview goes (false); a list of another mode stays
    // (true); without a list, false.
    bool End();
    void SetHue(uint16_t hue);

    const PreviewComponentList* List() const { return list_.get(); }

    // The cell last placed at (x -1: none) and its base z.
    int32_t lastX = -1;
    int32_t lastY = -1;
    int32_t baseZ = 0;
    // Set by the preview's users; raises the base z.
    int32_t zOffset = 0;
    // The z of the piece being created.
    int32_t pieceZ = 0;
    // 1 while a component list loaded here is held.
    int32_t mode = 0;

  private:
    void TakeList(std::unique_ptr<PreviewComponentList> list);

    std::unique_ptr<PreviewComponentList> list_;
};

// The one preview, null before start-up made it.
PlacementPreview* ThePlacementPreview();
