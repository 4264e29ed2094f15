/*
 * Sets up one preview component as a world object, linked into the world model's list of pieces
 * from construction to destruction.
 */
#include "world/placement_piece.h"

#include "resources/tile_data.h"
#include "world/object_lookup.h"
#include "world/placement_preview.h"
#include "world/world_model.h"

PlacementPiece::PlacementPiece(uint16_t pieceGraphic, int32_t atX, int32_t atY, uint16_t pieceHue,
                               uint8_t pieceDrawFlag) {
    ResetStaticFields();
    SetGraphicFromTile(pieceGraphic);
    hue = pieceHue;
    drawHue = pieceHue;
    drawFlag = pieceDrawFlag;
    const PlacementPreview* preview = ThePlacementPreview();
    // PlacementPreview::PlaceAt sets pieceZ before creating each piece, so it must be current
    // here.
    const bool listLoaded = preview != nullptr && preview->mode == 1;
    PlaceAt(atX, atY, listLoaded ? preview->pieceZ : GetTopZAt(atX, atY));
    TheWorldModel().placementPieces.PushFront(*this);
}

PlacementPiece::~PlacementPiece() {
    PlacementPieceList::Unlink(*this);
}
