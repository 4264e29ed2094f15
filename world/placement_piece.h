#pragma once

#include "world/static_object.h"

// One component of the placement preview: placed at once where the preview puts it, and drawn
// with its tile flags bent by the draw flag.
class PlacementPiece : public StaticObject {
  public:
    // Stands at the preview's piece z while a component list is loaded, else on top of the cell.
    PlacementPiece(uint16_t pieceGraphic, int32_t atX, int32_t atY, uint16_t pieceHue, uint8_t pieceDrawFlag);
    ~PlacementPiece() override;

    bool IsPlacementPiece() const override { return true; }
    ListHook<PlacementPiece> placementLinks;
    // The world view draws the piece with tile flag 0x8 added to its graphic's flags, or with no
    // flags at all under draw flag 0.
    uint8_t drawFlag = 0;
};
