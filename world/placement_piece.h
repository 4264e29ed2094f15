#pragma once

#include "world/static_object.h"

// One component of the placement preview.
class PlacementPiece : public StaticObject {
  public:
    explicit PlacementPiece(uint16_t graphic);
    ~PlacementPiece() override;

    bool IsPlacementPiece() const override { return true; }

    ListHook<PlacementPiece> placementLinks;
    uint8_t drawFlag = 0;
};
