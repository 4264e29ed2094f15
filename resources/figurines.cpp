/*
 * Maps a creature body to the graphic of its figurine, by arithmetic for one numbered block of
 * bodies and by a table of ranges for the others.
 */
#include "resources/figurines.h"

namespace {

struct FigurineRange {
    int32_t firstBody, lastBody;
    int32_t graphic;
};

constexpr FigurineRange Figurines[] = {
    {1, 1, 8415},     {135, 135, 8415}, {2, 2, 8408},     {18, 18, 8408},   {3, 3, 9685},
    {4, 4, 9613},     {753, 755, 9613}, {758, 758, 9613}, {12, 12, 8406},   {46, 46, 8406},
    {49, 49, 8406},   {59, 61, 8406},   {103, 104, 8406}, {106, 106, 8406}, {180, 180, 8406},
    {14, 14, 8407},   {107, 113, 8407}, {166, 166, 8407}, {141, 141, 8454}, {400, 400, 8454},
    {744, 744, 8454}, {750, 750, 8454}, {747, 747, 9770}, {401, 401, 8455}, {745, 745, 8455},
    {751, 751, 8455},
};

constexpr int32_t FirstNumberedBody = 300;
constexpr int32_t LastNumberedBody = 319;
constexpr int32_t FirstNumberedGraphic = 9760;

} // namespace

int32_t BodyToFigurineGraphic(int32_t body) {
    if (body >= FirstNumberedBody && body <= LastNumberedBody) {
        // Body 305 gives 9760 + 5 = 9765, and the last one, 319, gives 9779.
        return FirstNumberedGraphic + (body - FirstNumberedBody);
    }
    // Both ends of a range belong to it. The table is not sorted by body, so the search cannot
    // stop early at a larger one.
    for (const FigurineRange& range : Figurines) {
        if (body >= range.firstBody && body <= range.lastBody) {
            return range.graphic;
        }
    }
    return 0;
}
