#include "world/placement_piece.h"

#include "resources/tile_data.h"
#include "world/object_lookup.h"
#include "world/placement_preview.h"
#include "world/world_model.h"

namespace {

constexpr uint32_t PreviewDrawFlag = 0x8;

} // namespace

PlacementPiece::PlacementPiece(uint16_t pieceGraphic, int32_t atX, int32_t atY, uint16_t pieceHue,
                               uint8_t pieceDrawFlag) {
    ResetStaticFields();
    SetGraphicFromTile(pieceGraphic);
    hue = pieceHue;
    drawHue = pieceHue;
    drawFlag = pieceDrawFlag;
    const PlacementPreview* preview = ThePlacementPreview();
    const bool listLoaded = preview != nullptr && preview->mode == 1;
    PlaceAt(atX, atY, listLoaded ? preview->pieceZ : GetTopZAt(atX, atY));
    TheWorldModel().placementPieces.PushFront(*this);
}

PlacementPiece::~PlacementPiece() {
    PlacementPieceList::Unlink(*this);
}

void PlacementPiece::Draw() {
    uint32_t& flags = StaticTileData[graphic].flags;
    const uint32_t saved = flags;
    flags = drawFlag != 0 ? flags | PreviewDrawFlag : 0;
    StaticObject::Draw();
    flags = saved;
}
