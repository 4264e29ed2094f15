/*
 * Marks the demo's clothing, backpack, hair and beard graphics as wearable in the static tile
 * table, giving each the layer and animation id that tie the item's tile to the picture drawn on a
 * body.
 */
#include "resources/tile_data.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_paperdoll.h"
#include "testkit/demo_world_art.h"
#include "testkit/tiledata_writer.h"

namespace testkit {

namespace {

constexpr uint32_t Wearable = 0x400000;

} // namespace

void AddDemoWearTiles(TileDataWriter& tiles) {
    struct Wear {
        uint16_t graphic;
        int32_t layer;
        int32_t animation;
        const char* name;
    };
    for (const Wear& wear :
         {Wear{DemoWear::Shirt, DemoWear::ShirtLayer, DemoAnimations::Shirt, "shirt"},
          Wear{DemoWear::Trousers, DemoWear::TrousersLayer, DemoAnimations::Trousers, "trousers"},
          Wear{DemoGraphics::Backpack, DemoWear::BackpackLayer, DemoWear::BackpackAnim, "backpack"}}) {
        StaticTileRecord& record = tiles.Static(wear.graphic);
        // The bit is OR-ed in, so flags already set on the record stay.
        record.flags |= Wearable;
        // The field is one byte, so a layer above 255 would be cut down without an error.
        record.layer = static_cast<uint8_t>(wear.layer);
        record.animationId = static_cast<uint16_t>(wear.animation);
        TileDataWriter::SetName(record.name, wear.name);
    }
    for (uint16_t graphic = DemoWear::FirstHairGraphic; graphic <= DemoWear::LastHairGraphic; ++graphic) {
        // The range can hold graphics that are neither hair nor beard; their records stay as they
        // were.
        if (!DemoWear::IsHairOrBeard(graphic)) {
            continue;
        }
        const bool beard = DemoWear::IsBeard(graphic);
        StaticTileRecord& record = tiles.Static(graphic);
        record.flags |= Wearable;
        record.layer = static_cast<uint8_t>(beard ? DemoWear::BeardLayer : DemoWear::HairLayer);
        record.animationId = static_cast<uint16_t>(beard ? DemoAnimations::Beard : DemoAnimations::Hair);
        TileDataWriter::SetName(record.name, beard ? "beard" : "hair");
    }
}

} // namespace testkit
