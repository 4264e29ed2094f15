/*
 * Classifies graphics as flesh or blood by looking them up in two fixed range tables. The
 * StaticObject methods and the free functions share these tables, so both give the same answer for
 * a number.
 */
#include "world/censor_graphics.h"

#include "world/static_object.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

struct GraphicRange {
    int32_t first;
    int32_t last;
};

constexpr std::array FleshRanges{GraphicRange{6941, 6942}, GraphicRange{7389, 7408}, GraphicRange{7583, 7588},
                                 GraphicRange{7597, 7602}};

constexpr std::array BloodRanges{
    GraphicRange{3616, 3616}, GraphicRange{3618, 3619}, GraphicRange{4379, 4385}, GraphicRange{4622, 4630},
    GraphicRange{4650, 4656}, GraphicRange{4677, 4685}, GraphicRange{4702, 4705}, GraphicRange{4719, 4722},
    GraphicRange{4728, 4731}, GraphicRange{7367, 7388}, GraphicRange{7409, 7442}, GraphicRange{7570, 7582}};

// Both ends of a range belong to it: 7388 is blood, 7389 flesh and 7409 blood again.
bool InRanges(std::span<const GraphicRange> ranges, int32_t graphic) {
    return std::any_of(ranges.begin(), ranges.end(), [graphic](const GraphicRange& range) {
        return graphic >= range.first && graphic <= range.last;
    });
}

} // namespace

bool IsFleshGraphic(int32_t graphic) {
    return InRanges(FleshRanges, graphic);
}

bool IsBloodGraphic(int32_t graphic) {
    return InRanges(BloodRanges, graphic);
}

bool StaticObject::IsFlesh() const {
    // The sum decides, not the base graphic: 7380 with an increment of 10 is tested as 7390, which
    // is flesh.
    return IsFleshGraphic(graphic + graphicIncrement);
}

bool StaticObject::IsBlood() const {
    return IsBloodGraphic(graphic + graphicIncrement);
}
