#include "world/placement_piece.h"

#include "world/world_model.h"

PlacementPiece::PlacementPiece(uint16_t pieceGraphic) {
    ResetStaticFields();
    SetGraphicFromTile(pieceGraphic);
    TheWorldModel().placementPieces.PushFront(*this);
}

PlacementPiece::~PlacementPiece() {
    PlacementPieceList::Unlink(*this);
}
