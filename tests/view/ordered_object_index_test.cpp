/*
 * Checks a spatial index against a plain scan. Random rectangles go both into the index and into a
 * vector, and for each query the visited objects must equal those in the vector that pass the edge
 * test, in the order they were added. The position in the vector decides an object's tag, so the
 * two must be cleared and filled together. The generator has a fixed seed, so a failing rectangle
 * comes up again on the next run.
 */
#include "view/ordered_object_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Edges count as contact: bounds ending at x = 10 touch a rectangle starting at 10. Bounds with
// left 10 and right 5 still touch one spanning 0 to 20.
bool TouchesWithEdges(const Rect& bounds, const Rect& world) {
    return !(bounds.left > world.right || bounds.right < world.left || bounds.top > world.bottom ||
             bounds.bottom < world.top);
}

// Objects of every size (some far outside the view, some turned inside out) against rectangles
// of every size and place: the index visits exactly the objects a scan of the whole list finds,
// in the list's order.
TEST(OrderedObjectIndex, VisitsWhatAWholeScanFindsInDrawingOrder) {
    constexpr Point TopLeft{-3000, 500};
    constexpr int32_t Width = 800;
    constexpr int32_t Height = 600;
    std::mt19937 random(11);
    const auto within = [&random](int32_t from, int32_t to) {
        return std::uniform_int_distribution<int32_t>(from, to)(random);
    };
    OrderedObjectIndex index;
    std::vector<Rect> bounds;
    // The second round reuses the index, so an object left over from the first would show up as an
    // extra visit.
    for (int round = 0; round < 2; ++round) {
        index.Clear(TopLeft, Width, Height);
        bounds.clear();
        for (int32_t i = 0; i < 3000; ++i) {
            const int32_t left = TopLeft.x + within(-300, Width + 300);
            const int32_t top = TopLeft.y + within(-300, Height + 300);
            const int32_t size = i % 50 == 0 ? within(-40, -1) : within(0, i % 7 == 0 ? 400 : 90);
            const Rect rect{left, top, left + size, top + size + within(0, 60)};
            bounds.push_back(rect);
            // The tag is a made-up address, 8 for the first object, and the test compares it
            // without reading through it.
            index.Add(reinterpret_cast<WorldObject*>(static_cast<uintptr_t>(i + 1) * 8), rect);
        }
        for (int32_t r = 0; r < 400; ++r) {
            const int32_t left = TopLeft.x + within(r % 5 == 0 ? -200 : 0, Width - 1);
            const int32_t top = TopLeft.y + within(r % 5 == 0 ? -200 : 0, Height - 1);
            const int32_t size = r % 3 == 0 ? within(1, 900) : within(1, 80);
            const Rect world{left, top, left + size, top + within(1, r % 3 == 0 ? 700 : 80)};
            std::vector<WorldObject*> expected;
            for (size_t i = 0; i < bounds.size(); ++i) {
                if (TouchesWithEdges(bounds[i], world)) {
                    expected.push_back(reinterpret_cast<WorldObject*>(static_cast<uintptr_t>(i + 1) * 8));
                }
            }
            std::vector<WorldObject*> visited;
            index.ForEachTouching(world, [&visited](const OrderedObjectIndex::Entry& entry) {
                visited.push_back(entry.object);
            });
            ASSERT_EQ(visited, expected) << "rectangle " << world.left << "," << world.top << " "
                                         << world.right << "," << world.bottom;
        }
    }
}

} // namespace
