/*
 * Checks that drawing the world view also places a preview of pieces under the pointer, draws it
 * and takes it away again within the same pass. The fixture writes a small art file, builds a
 * player, a game area window and a patch of land, and loads a preview of two pieces. Tests move
 * the pointer, render, and then read the preview's last cell, the world's piece list and the
 * view's dirty rectangles.
 */
#include "display/cursor.h"
#include "testkit/demo_data_files.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/rle_art_writer.h"
#include "tests/ui/gump_fixture.h"
#include "tests/view/view_fixture.h"
#include "view/game_area_gump.h"
#include "world/placement_piece.h"
#include "world/placement_preview.h"
#include "world/world_startup.h"

#include <memory>
#include <vector>

namespace {

constexpr uint16_t PieceGraphic = 0x300;
constexpr int32_t PieceWidth = 8;
constexpr int32_t PieceHeight = 10;

class PreviewPass : public ViewFixtureOn<InstallFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter art;
        // Static pictures follow the 0x4000 land entries in the art index. Each pixel gets the
        // same non-zero colour, so the piece has no transparent holes.
        art.Add(0x4000 + PieceGraphic,
                testkit::EncodeRleArt(PieceWidth, PieceHeight,
                                      std::vector<uint16_t>(PieceWidth * PieceHeight, 0x7c00)));
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        OpenTableAsWritten();
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
        InitGumps();
        CreateGameAreaGump();
        ShowGameAreaGump(true);
        // Seven by seven cells of land, so the cell next to the centre, where the second pass puts
        // the preview, has ground too.
        for (int16_t dy = -3; dy <= 3; ++dy) {
            for (int16_t dx = -3; dx <= 3; ++dx) {
                PlaceLand(3, static_cast<int16_t>(CentreX + dx), static_cast<int16_t>(CentreY + dy));
            }
        }
        CreatePlacementPreview();
        preview = ThePlacementPreview();
        const std::vector<ObjectListRecord> records{{PieceGraphic, 0, 0, 0, 0}, {PieceGraphic, 0, 1, 0, 0}};
        preview->LoadObjectList(records, 0, 0, 0);
    }
    void TearDown() override {
        DestroyPlacementPreview();
        // Closing has to take the window off the front of the list, or this loop would not end.
        // The closed windows are then flushed before the window state is set up afresh.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        InitGumps();
        ViewFixtureOn<InstallFixture>::TearDown();
    }

    // The view rectangles of the pieces the preview would place at the cell, found by placing them
    // and taking them away again.
    std::vector<Rect> PieceRects(int32_t x, int32_t y) {
        // The bounds are copied out before the pieces are cleared, and moved from world to view
        // coordinates by subtracting the view's top left corner.
        preview->PlaceAt(x, y);
        std::vector<Rect> rects;
        const Point topLeft = ViewTopLeft();
        for (const PlacementPiece& piece : TheWorldModel().placementPieces) {
            rects.push_back(piece.bounds.Translated(-topLeft.x, -topLeft.y));
        }
        preview->ClearPieces();
        // Puts back the state of a preview not yet placed and empties the dirty list, so what a
        // test finds there later comes from its own render and not from this trial placement.
        preview->lastX = preview->lastY = -1;
        TheWorldViewFrame().DirtyRectList.clear();
        TheWorldViewFrame().FullRedrawPending = false;
        return rects;
    }

    // Right and bottom edges are exclusive: a rectangle from 0 to 8 covers columns 0 to 7.
    static bool Dirty(int32_t x, int32_t y) {
        for (const Rect& rect : TheWorldViewFrame().DirtyRectList) {
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
                return true;
            }
        }
        return false;
    }

    PlacementPreview* preview = nullptr;
};

TEST_F(PreviewPass, ThePreviewFollowsThePointerOverTheViewAndLeavesItsRectanglesDirty) {
    const std::vector<Rect> rects = PieceRects(CentreX, CentreY);
    ASSERT_EQ(rects.size(), 2u);
    MoveCursorImage(Width / 2, Height / 2);
    RenderWorldView();

    EXPECT_EQ(preview->lastX, CentreX) << "placed at the land tile under the pointer";
    EXPECT_EQ(preview->lastY, CentreY);
    EXPECT_TRUE(TheWorldModel().placementPieces.Empty()) << "the pieces live for one pass only";
    EXPECT_FALSE(TheWorldViewFrame().LargeDirtyCapacity);
    EXPECT_FALSE(TheWorldViewFrame().FullRedrawPending);
    for (const Rect& rect : rects) {
        // A piece may reach past the view, and only its visible part can be expected in the dirty
        // list. The check below it keeps the loops from passing on an empty rectangle.
        const Rect inView = Intersect(rect, {0, 0, Width, Height});
        ASSERT_FALSE(inView.IsEmpty());
        for (int32_t y = inView.top; y < inView.bottom; ++y) {
            for (int32_t x = inView.left; x < inView.right; ++x) {
                ASSERT_TRUE(Dirty(x, y)) << "pixel " << x << "," << y << " of a removed piece";
            }
        }
    }

    // Each pass places the preview anew: the next one draws it where the pointer has gone.
    MoveCursorImage(Width / 2 + 22, Height / 2 + 22);
    RenderWorldView();
    // One cell further along x lies 22 pixels right and 22 down on the screen, so y stays the
    // same.
    EXPECT_EQ(preview->lastX, CentreX + 1);
    EXPECT_EQ(preview->lastY, CentreY);
    EXPECT_TRUE(TheWorldModel().placementPieces.Empty());
}

TEST_F(PreviewPass, ThePreviewStaysWhereItWasWhenThePointerIsNotOverTheView) {
    struct Case {
        const char* name;
        bool coverWithWindow;
        Point pointer;
    };
    const std::vector<Case> cases{
        {"another window lies over the view", true, {Width / 2, Height / 2}},
        {"the pointer is outside the view", false, {Width + 5, Height / 2}},
    };
    for (const Case& c : cases) {
        // The window spans the whole view, so the pointer at the centre is over it and not over
        // the world.
        auto* window = c.coverWithWindow ? new uitest::TestGump("over", 0, 0, Width, Height) : nullptr;
        if (window != nullptr) {
            window->Link(nullptr);
        }
        MoveCursorImage(c.pointer.x, c.pointer.y);
        RenderWorldView();
        // -1 means that no cell has been taken yet; neither case places the preview, so the value
        // carries over to the next.
        EXPECT_EQ(preview->lastX, -1) << c.name;
        EXPECT_TRUE(TheWorldModel().placementPieces.Empty()) << c.name;
        if (window != nullptr) {
            window->Close();
            FlushClosedGumps();
        }
    }
}

TEST_F(PreviewPass, WithoutAComponentListNothingIsPlaced) {
    preview->mode = 1;
    ASSERT_FALSE(preview->End());
    // The same pointer position makes the first test place its pieces, so the missing placement
    // here comes from the preview's state.
    MoveCursorImage(Width / 2, Height / 2);
    RenderWorldView();
    EXPECT_EQ(preview->lastX, -1);
}

} // namespace
