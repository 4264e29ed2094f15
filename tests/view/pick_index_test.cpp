/*
 * Checks the lookup of rectangles under a point against a scan of the whole list from back to
 * front. Rectangles are added in drawing order, Finish makes them searchable, and a visitor that
 * answers true ends the search. Random scenes mix ordinary rectangles with distant, huge and empty
 * ones, then probe random points and the corners of each rectangle. A second test covers the order
 * of calls: Clear, Add, Finish, then visit.
 */
#include "view/pick_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// Makes a distinct non-null address for each position, such as 8 for 0 and 16 for 1. It stands for
// identity only and must not be dereferenced.
WorldObject* Tag(size_t i) {
    return reinterpret_cast<WorldObject*>(static_cast<uintptr_t>(i + 1) * 8);
}

// What the index must find: every rectangle holding the point, the last added first, as far as
// the visitor asks.
std::vector<WorldObject*> ScanFrontToBack(const std::vector<Rect>& rects, int32_t x, int32_t y,
                                          size_t stopAfter) {
    std::vector<WorldObject*> found;
    // The test compares before it decrements, so the body sees size - 1 down to 0 and an empty
    // list ends at once in spite of the unsigned index.
    for (size_t i = rects.size(); i-- > 0 && found.size() < stopAfter;) {
        if (rects[i].Contains(x, y)) {
            found.push_back(Tag(i));
        }
    }
    return found;
}

std::vector<WorldObject*> Visit(const PickIndex& index, int32_t x, int32_t y, size_t stopAfter) {
    std::vector<WorldObject*> visited;
    index.VisitFrontToBack(x, y, [&](WorldObject& object) {
        visited.push_back(&object);
        return visited.size() >= stopAfter;
    });
    return visited;
}

struct Scene {
    const char* name;
    // Rectangles of every size around a town's view, a few of them far away, huge, empty or turned
    // inside out.
    int32_t far;
    int32_t huge;
};

TEST(PickIndex, FindsWhatAScanOfEveryRectangleFindsFrontToBack) {
    // Half the maximum keeps sums in range: the widest rectangle, from -Big to Big, has a width of
    // 2147483646, which still fits.
    constexpr int32_t Big = std::numeric_limits<int32_t>::max() / 2;
    for (const Scene& scene : {Scene{"a town", 0, 0}, Scene{"a few far away", 40, 0},
                               Scene{"some huge", 0, 5}, Scene{"far and huge", 10, 3}}) {
        SCOPED_TRACE(scene.name);
        std::mt19937 random(23);
        const auto within = [&random](int32_t from, int32_t to) {
            return std::uniform_int_distribution<int32_t>(from, to)(random);
        };
        std::vector<Rect> rects;
        PickIndex index;
        index.Clear();
        for (size_t i = 0; i < 4000; ++i) {
            Rect rect;
            // The zero check comes first because it guards the division. With far = 40, each 100th
            // rectangle is a distant one; where both kinds fall on the same i, as at 0, the
            // distant one wins.
            if (scene.far != 0 && i % static_cast<size_t>(4000 / scene.far) == 0) {
                const int32_t left = within(-Big, Big);
                const int32_t top = within(-Big, Big);
                rect = {left, top, left + 44, top + 90};
            } else if (scene.huge != 0 && i % static_cast<size_t>(4000 / scene.huge) == 0) {
                rect = {-Big, within(-Big, 0), Big, within(0, Big)};
            } else {
                const int32_t left = within(-500, 1300);
                const int32_t top = within(-500, 1100);
                // One in forty holds no pixel: empty, or turned inside out.
                const int32_t width = i % 40 == 0 ? within(-30, 0) : within(1, i % 9 == 0 ? 300 : 60);
                rect = {left, top, left + width, top + within(1, 140)};
            }
            rects.push_back(rect);
            index.Add(Tag(i), rect);
        }
        index.Finish();
        for (int32_t p = 0; p < 5000; ++p) {
            const int32_t x = p % 50 == 0 ? within(-Big, Big) : within(-600, 1400);
            const int32_t y = p % 50 == 0 ? within(-Big, Big) : within(-600, 1200);
            // Even points stop at the frontmost hit, odd ones collect the whole stack.
            const size_t stopAfter = p % 2 == 0 ? 1 : rects.size();
            ASSERT_EQ(Visit(index, x, y, stopAfter), ScanFrontToBack(rects, x, y, stopAfter))
                << "at " << x << "," << y;
        }
        // Every corner of every rectangle: the right and bottom edges lie outside.
        for (const Rect& rect : rects) {
            // For a rectangle from 0 to 10, x = 9 is its last column and x = 10 is outside, though
            // a neighbour may still hold that point.
            for (const auto& [x, y] :
                 {std::pair{rect.left, rect.top}, std::pair{rect.right - 1, rect.bottom - 1},
                  std::pair{rect.right, rect.top}, std::pair{rect.left, rect.bottom}}) {
                ASSERT_EQ(Visit(index, x, y, rects.size()), ScanFrontToBack(rects, x, y, rects.size()))
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST(PickIndex, FindsNothingBeforeItIsFinishedOrWhenEmpty) {
    PickIndex index;
    index.Clear();
    index.Add(Tag(0), {0, 0, 10, 10});
    EXPECT_TRUE(Visit(index, 5, 5, 1).empty()) << "not finished";
    index.Finish();
    EXPECT_EQ(Visit(index, 5, 5, 1), std::vector<WorldObject*>{Tag(0)});
    index.Clear();
    index.Add(Tag(1), {10, 10, 0, 0});
    index.Finish();
    EXPECT_TRUE(Visit(index, 5, 5, 1).empty()) << "only a rectangle turned inside out";
}

} // namespace
