/*
 * Makes the demo's light pictures as grids of brightness values and places torches in the world to
 * show them; the two steps share no state.
 */
#include "testkit/demo_lights.h"

#include "testkit/demo_facet.h"
#include "testkit/facet_writer.h"
#include "testkit/light_writer.h"

#include <algorithm>
#include <cmath>

namespace testkit {

namespace {

// Values run row by row, fading linearly from the middle and clamped to 0 outside the oval. For 64
// x 40 at strength 20, the cell (31, 19) gets 19 and the corner (0, 0) gets 0. The strength must
// fit int8_t.
std::vector<int8_t> OvalLight(int32_t width, int32_t height, int32_t strength) {
    std::vector<int8_t> values;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const double dx = (x - (width - 1) / 2.0) / (width / 2.0);
            const double dy = (y - (height - 1) / 2.0) / (height / 2.0);
            const double fade = std::max(0.0, 1.0 - std::hypot(dx, dy));
            values.push_back(static_cast<int8_t>(std::lround(fade * strength)));
        }
    }
    return values;
}

} // namespace

void WriteDemoLights(const std::filesystem::path& folder) {
    LightWriter lights;
    lights.Add(1, 96, 96, RadialLight(96, 24));
    lights.Add(2, 32, 32, RadialLight(32, 16));
    lights.Add(3, 64, 40, OvalLight(64, 40, 20));
    lights.Write(folder);
}

void AddDemoLightSources(FacetWriter& facet) {
    // Eight torches, four along each axis, two cells off the start point's own row and column.
    for (const int32_t step : {-12, -6, 6, 12}) {
        facet.AddStatic(DemoFacet::StartX + step, DemoFacet::StartY + 2, DemoGraphics::Torch, 0);
        facet.AddStatic(DemoFacet::StartX + 2, DemoFacet::StartY + step, DemoGraphics::Torch, 0);
    }
}

} // namespace testkit
