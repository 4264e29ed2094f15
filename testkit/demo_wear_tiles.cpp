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
        record.flags |= Wearable;
        record.layer = static_cast<uint8_t>(wear.layer);
        record.animationId = static_cast<uint16_t>(wear.animation);
        TileDataWriter::SetName(record.name, wear.name);
    }
}

} // namespace testkit
