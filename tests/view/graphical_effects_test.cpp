/*
 * Effects are gumps that fly between two ends, stay at a place, sit on a mobile or strike it as
 * lightning, and the tests pin how they are made, stepped, drawn and ended. Make turns a kind and
 * its params into an effect, which may also hold a world part filed in a grid cell. UpdateGumps
 * then advances it until its lifetime runs out, its flight arrives or its cell turns out to be
 * purged, and UpdatesUntilGone counts those updates. Deleting a mobile ends the effects bound to
 * it. Tests that close effects themselves flush the closed gumps before they count what is left.
 */
#include "core/call_hook.h"
#include "tests/view/effects_fixture.h"

#include "core/missing_resources.h"

#include "view/play_effects.h"
#include "view/server_effects.h"
#include "world/terrain_events.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace effectstest;

class GraphicalEffects : public EffectsFixture {};

// One set of params serves every row, so the kind and the presence of a source mobile alone decide
// the outcome. Kinds 1 and 3 give nothing without a mobile, and kind 4 gives nothing even with
// one.
TEST_F(GraphicalEffects, EachKindMakesItsVariantOrNothing) {
    Mobile* mobile = PlaceMobile(0x100, CentreX + 2, CentreY);
    struct Case {
        const char* name;
        uint8_t kind;
        bool withSource;
        bool made;
        // False for an effect that is fixed on a mobile: it has no world part of its own, so code
        // that reads WorldPart must expect null from a living effect.
        bool inWorld;
        bool stationary;
        bool lightning;
    };
    const std::vector<Case> cases{
        {"moving between places", 0, false, true, true, false, false},
        {"moving from a mobile", 0, true, true, true, false, false},
        {"lightning needs its mobile", 1, false, false, false, false, false},
        {"lightning on a mobile", 1, true, true, true, true, true},
        {"fixed at a place", 2, false, true, true, true, false},
        {"fixed on a mobile needs it", 3, false, false, false, false, false},
        {"fixed on a mobile", 3, true, true, false, true, false},
        {"unknown kind", 4, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectParams params = FixedAt(MissileArt, CentreX, CentreY, 5);
        params.targetPlace = {CentreX + 4, CentreY, 0};
        params.source = c.withSource ? mobile : nullptr;
        params.hue = 5;
        params.renderMode = 2;
        EffectGump* effect = Make(c.kind, params);
        ASSERT_EQ(effect != nullptr, c.made);
        if (effect == nullptr) {
            continue;
        }
        EXPECT_EQ(effect->WorldPart() != nullptr, c.inWorld);
        EXPECT_EQ(effect->IsStationary(), c.stationary);
        EXPECT_EQ(effect->IsLightning(), c.lightning);
        EXPECT_EQ(effect->Hue(), 5u);
        EXPECT_EQ(effect->RenderMode(), 2u);
        EXPECT_STREQ(effect->GetName(), "missile gump");
        EXPECT_FALSE(effect->IsClosedByCloseAll());
        EXPECT_FALSE(effect->HitTest(0, 0));
        if (effect->WorldPart() != nullptr) {
            EXPECT_TRUE(effect->WorldPart()->inCell);
            EXPECT_EQ(effect->WorldPart()->GetTileFlags(), 4u);
        }
        effect->Close();
    }
    // Close only marks the gump as finished; the flush comes before the count so that closed
    // effects are out of the list.
    FlushClosedGumps();
    EXPECT_EQ(CountEffects(), 0);
}

// A duration of 0 does not mean "at once": the byte is counted down before it is tested, so 0
// becomes 255 and reaches 0 again after 256 updates. A flight ignores that count and takes its
// steps plus one update to arrive, so 12 steps give 13 and a flight of no steps gives 1.
TEST_F(GraphicalEffects, LifetimesCountUpdatesInOneByte) {
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t duration;
        EffectPlace target;
        uint8_t speed;
        int32_t updates;
    };
    // Four cells east and south is 88 x 88 view pixels: 124 pixels, 12 steps of 10 at speed 0.
    const std::vector<Case> cases{
        {"duration 1 ends at the first update", 2, 1, {}, 10, 1},
        {"duration 5", 2, 5, {}, 10, 5},
        {"duration 0 wraps to 256", 2, 0, {}, 10, 256},
        {"flight of 12 steps", 0, 0, {CentreX + 4, CentreY, 0}, 0, 13},
        {"flight shorter than a step", 0, 0, {CentreX, CentreY, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectParams params = FixedAt(MissileArt, CentreX, CentreY, c.duration);
        params.speed = c.speed;
        params.targetPlace = c.target;
        EffectGump* effect = Make(c.kind, params);
        ASSERT_NE(effect, nullptr);
        // The limit of 300 has to stay above 256, or the wrapped duration would be cut off before
        // it ends.
        EXPECT_EQ(UpdatesUntilGone(effect, 300), c.updates);
    }
    Mobile* mobile = PlaceMobile(0x100, CentreX, CentreY);
    EffectGump* lightning = EffectGump::NewLightningOn(mobile, 0, 0);
    // The lightning comes straight from its factory here and not through Make, so the test links
    // it into the gump list itself; unlinked, it would get no updates.
    lightning->Link(nullptr);
    EXPECT_EQ(UpdatesUntilGone(lightning, 300), 6);
}

TEST_F(GraphicalEffects, AFlightToAPlaceExplodesThereWhenAsked) {
    EffectParams params = FixedAt(MissileArt, CentreX, CentreY, 0);
    params.targetPlace = {CentreX + 2, CentreY, 3};
    params.explode = true;
    // 44 across and 44 - 4 x 3 down: 54 pixels, 5 steps of 10.
    params.speed = 0;
    // Five steps and the arriving update make 6. The explosion is made in that same update, so it
    // is already there when the missile is gone.
    EXPECT_EQ(UpdatesUntilGone(Make(0, params), 20), 6);
    const std::vector<EffectGump*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->CurrentArt(), 14001);
    EXPECT_TRUE(effects[0]->IsStationary());
    // The explosion takes the target's place, height included, and not the last point that the
    // missile reached in whole steps.
    EXPECT_EQ(effects[0]->WorldPart()->x, CentreX + 2);
    EXPECT_EQ(effects[0]->WorldPart()->z, 3);
    // The explosion runs for its own 13 updates; the missile's duration of 0, which would give
    // 256, is not handed on.
    EXPECT_EQ(UpdatesUntilGone(effects[0], 300), 13);
}

// A flight to a mobile aims anew as the mobile moves, while the length of its step stays the same.
// At speed 0 that length is (0 + 3) x 2 = 6 pixels, unlike the 10 of a flight to a place.
TEST_F(GraphicalEffects, AMissileFollowsAWalkingMobileAndExplodesAboveIt) {
    Mobile* mobile = PlaceMobile(0x100, CentreX + 6, CentreY + 6, 5);
    EffectParams params = FixedAt(MissileArt, CentreX - 6, CentreY - 6, 0);
    params.target = mobile;
    params.speed = 0;
    params.explode = true;
    EffectGump* missile = Make(0, params);
    ASSERT_NE(missile, nullptr);
    const double firstStepX = missile->StepX();
    const double firstStepY = missile->StepY();
    EXPECT_NEAR(std::hypot(firstStepX, firstStepY), (0 + 3) * 2, 1e-9);
    Updates(2);
    // The mobile leaves the grid before its coordinates change and returns afterwards, because its
    // cell follows from x and y; changed while filed, it would stay listed under the old cell.
    mobile->RemoveFromGrid();
    mobile->x = CentreX + 6;
    mobile->y = CentreY - 6;
    mobile->z = 7;
    mobile->AddToGrid();
    UpdateGumps();
    // At first the target lay 12 cells east and 12 south, which is straight down the screen. Now
    // it is 12 cells east of the start and level with it on the map, so the step must gain a part
    // to the right.
    EXPECT_NE(missile->StepX(), firstStepX);
    EXPECT_NEAR(std::hypot(missile->StepX(), missile->StepY()), 6, 1e-9);
    EXPECT_GT(UpdatesUntilGone(missile, 200), 0);
    const std::vector<EffectGump*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->CurrentArt(), 14027);
    EXPECT_EQ(effects[0]->WorldPart()->x, CentreX + 6);
    EXPECT_EQ(effects[0]->WorldPart()->y, CentreY - 6);
    // One above the mobile's new height of 7, which also shows that the explosion uses the height
    // at arrival and not the 5 it had at launch.
    EXPECT_EQ(effects[0]->WorldPart()->z, 8);
}

// A distance of zero, in all or only across the screen, must not be divided by: a step that is
// infinite or not a number would spoil each position computed from it, and the missile would never
// arrive.
TEST_F(GraphicalEffects, AMissileAtItsTargetArrivesWithoutAStep) {
    struct Case {
        const char* name;
        int16_t sourceX;
        int16_t sourceY;
    };
    // Straight down the screen: the map step stays finite.
    const std::vector<Case> cases{{"on the target itself", CentreX, CentreY},
                                  {"straight above it", CentreX - 3, CentreY - 3}};
    Mobile* target = PlaceMobile(0x100, CentreX, CentreY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mobile* source = PlaceMobile(0x200, c.sourceX, c.sourceY);
        // The place 0, 0 is only filler, since the two mobiles give the ends of the flight.
        EffectParams params = FixedAt(MissileArt, 0, 0, 0);
        params.source = source;
        params.target = target;
        EffectGump* missile = Make(0, params);
        ASSERT_NE(missile, nullptr);
        EXPECT_TRUE(std::isfinite(missile->WorldPart()->stepX));
        EXPECT_TRUE(std::isfinite(missile->WorldPart()->stepY));
        EXPECT_TRUE(std::isfinite(missile->StepX()));
        const int32_t updates = UpdatesUntilGone(missile, 300);
        EXPECT_GE(updates, 1);
        if (c.sourceX == CentreX) {
            EXPECT_EQ(updates, 1);
        }
        // The next round places a mobile with serial 0x200 again, so this one has to go first. Its
        // missile has already ended by then.
        delete source;
    }
}

// The lists hold offsets from the first art as seen after each update. They start at the second
// frame because the first update already steps away from frame 0. Going back and forth gives 1, 2,
// 1, 0 with either starting direction, as frame 0 has nothing before it and turns the order round
// at once.
TEST_F(GraphicalEffects, FramesStepByTheirRules) {
    struct Case {
        const char* name;
        bool backwards;
        bool pingPong;
        bool animated;
        std::vector<int32_t> arts;
    };
    const std::vector<Case> cases{
        {"forwards", false, false, false, {1, 2, 0, 1, 2, 0}},
        {"backwards", true, false, false, {2, 1, 0, 2, 1, 0}},
        {"forwards then back", false, true, false, {1, 2, 1, 0, 1, 2}},
        {"backwards then forth", true, true, false, {1, 2, 1, 0, 1, 2}},
        {"by the animation entry", false, false, true, {5, -2, 0, 5, -2, 0}},
    };
    AnimDataEntry& entry = AnimData::Entry(TurningArt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is a reference into the shared animation table, so each round clears what the
        // animated case may have written, and the test clears it once more at its end for those
        // that follow.
        entry = {};
        if (c.animated) {
            entry.frameCount = 3;
            // Frames 0, 1 and 2 show the arts at offsets 0, 5 and -2, so stepping forwards gives
            // 5, -2, 0. The offsets are signed and may point below the first art.
            entry.frameOffsets[1] = 5;
            entry.frameOffsets[2] = -2;
            entry.interval = 1;
            entry.startDelay = 1;
        }
        // Duration 0 lasts 256 updates, so the effect outlives the six that are looked at.
        EffectParams params = FixedAt(TurningArt, CentreX, CentreY, 0);
        params.backwards = c.backwards;
        params.pingPong = c.pingPong;
        EffectGump* effect = Make(2, params);
        ASSERT_NE(effect, nullptr);
        std::vector<int32_t> arts;
        for (size_t i = 0; i < c.arts.size(); ++i) {
            UpdateGumps();
            arts.push_back(effect->CurrentArt() - TurningArt);
        }
        EXPECT_EQ(arts, c.arts);
        effect->Close();
        FlushClosedGumps();
    }
    entry = {};
}

TEST_F(GraphicalEffects, ATurningMissileCyclesThroughItsQualityArts) {
    EffectParams params = FixedAt(TurningArt, CentreX, CentreY, 0);
    params.targetPlace = {CentreX + 8, CentreY, 0};
    EffectGump* missile = Make(0, params);
    ASSERT_NE(missile, nullptr);
    // Flying east on the map is down and to the right on the screen.
    EXPECT_NE(missile->Angle(), 0);
    std::vector<int32_t> arts;
    for (int32_t i = 0; i < 4; ++i) {
        UpdateGumps();
        arts.push_back(missile->CurrentArt() - TurningArt);
    }
    EXPECT_EQ(arts, (std::vector<int32_t>{1, 2, 0, 1}));
    // A fixed direction stops both the turning and the cycling: the angle stays 0 and the first
    // art remains after an update.
    params.fixedDirection = true;
    EffectGump* fixed = Make(0, params);
    EXPECT_EQ(fixed->Angle(), 0);
    UpdateGumps();
    EXPECT_EQ(fixed->CurrentArt(), TurningArt);
}

// The anchor grows by 22 while the effects shift by -22, and the two must cancel. If only one of
// them happened, the fixed effect's bounds would come out 22 pixels away when it is filed again.
TEST_F(GraphicalEffects, ScrollingKeepsEveryEffectOverItsMapPlace) {
    EffectParams params = FixedAt(MissileArt, CentreX, CentreY, 0);
    EffectGump* fixed = Make(2, params);
    params.targetPlace = {CentreX + 8, CentreY + 2, 0};
    EffectGump* moving = Make(0, params);
    const Rect fixedBounds = fixed->WorldPart()->bounds;
    const double mapX = moving->WorldPart()->mapX;
    const int32_t left = moving->Left();
    WalkQueue& walk = TheWorldModel().walk;
    walk.anchorX += 22;
    walk.anchorY += 22;
    CallHook(&WorldViewRequests::shiftEffects, -22, -22);
    fixed->WorldPart()->Refile();
    const Rect after = fixed->WorldPart()->bounds;
    EXPECT_EQ(
        std::vector<int32_t>({after.left, after.top, after.right, after.bottom}),
        std::vector<int32_t>({fixedBounds.left, fixedBounds.top, fixedBounds.right, fixedBounds.bottom}));
    EXPECT_EQ(moving->Left(), left - 22);
    // The map position is not touched by a scroll; only the place on the screen moves.
    EXPECT_EQ(moving->WorldPart()->mapX, mapX);
}

TEST_F(GraphicalEffects, OneEffectIsDrawnPixelByPixel) {
    EffectGump* effect = Make(2, FixedAt(MissileArt, CentreX, CentreY, 0));
    ASSERT_NE(effect, nullptr);
    const std::vector<uint16_t> pixels = FullRender();
    // An effect's position is the middle of its picture's lower edge, so the picture starts half
    // its width to the left and its whole height above.
    const int32_t left = effect->Left() - PictureWidth / 2;
    const int32_t top = effect->Top() - PictureHeight;
    const std::vector<uint16_t> picture = NumberedPixels(0x100);
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            uint16_t expected = 0;
            if (x >= left && y >= top && x < left + PictureWidth && y < top + PictureHeight) {
                expected = picture[static_cast<size_t>((y - top) * PictureWidth + x - left)];
            }
            ASSERT_EQ(pixels[static_cast<size_t>(y * Width + x)], expected) << x << "," << y;
        }
    }
    // Blended through the additive table over black, the picture keeps its colours.
    effect->Close();
    FlushClosedGumps();
    EffectParams blended = FixedAt(MissileArt, CentreX, CentreY, 0);
    blended.renderMode = 2;
    Make(2, blended);
    EXPECT_EQ(FullRender(), pixels);
}

// An effect without art has nothing to draw, so it gets empty bounds and ends at its first update,
// although duration 0 would otherwise give 256. Asking for an explosion changes nothing: no effect
// is left after either kind.
TEST_F(GraphicalEffects, MissingArtEndsAtOnceAndTheCountIsBounded) {
    for (const uint8_t kind : {0, 2}) {
        EffectParams params = FixedAt(MissingArt, CentreX, CentreY, 0);
        params.targetPlace = {CentreX + 8, CentreY, 0};
        params.explode = true;
        EffectGump* effect = Make(kind, params);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->WorldPart()->bounds.IsEmpty());
        const std::vector<uint16_t> pixels = FullRender();
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint16_t pixel) { return pixel == 0; }));
        EXPECT_EQ(UpdatesUntilGone(effect, 5), 1);
    }
    EXPECT_EQ(CountEffects(), 0);
    // Twenty more than the limit are asked for, and the count must stop at the limit. Placing the
    // player anew then ends them all.
    for (int32_t i = 0; i < EffectGump::MaxAlive + 20; ++i) {
        Make(2, FixedAt(MissileArt, CentreX, CentreY, 0));
    }
    EXPECT_EQ(CountEffects(), EffectGump::MaxAlive);
    PlayerPlaced().Emit();
    FlushClosedGumps();
    EXPECT_EQ(CountEffects(), 0);
}

// Each kind measures and draws only its own art: one that asked for another (the empty art 0 before
// its own was taken, say) would show as a miss of an installation that lacks nothing.
TEST_F(GraphicalEffects, EachKindAsksTheInstallationOnlyForItsOwnArt) {
    ReportMissingResources(ResourceKind::StaticArt, true);
    // The capture spans both the making and the drawing, because an effect may ask for art while
    // it is measured as well as while it is painted.
    testing::internal::CaptureStderr();
    for (const uint8_t kind : {0, 2}) {
        EffectParams params = FixedAt(MissileArt, CentreX, CentreY, 0);
        params.targetPlace = {CentreX + 2, CentreY, 0};
        ASSERT_NE(Make(kind, params), nullptr);
    }
    FullRender();
    const std::string report = testing::internal::GetCapturedStderr();
    ReportMissingResources(ResourceKind::StaticArt, false);
    EXPECT_EQ(report, "");
}

// Three effects stand in three relations to the mobile: fixed on it, flying towards it, and merely
// at the same place. Deleting the mobile ends the first two, which would otherwise keep a pointer
// to freed memory; the third stays.
TEST_F(GraphicalEffects, AGoingMobileTakesItsEffectsAlong) {
    Mobile* mobile = PlaceMobile(0x100, CentreX, CentreY);
    EffectParams onMobile = FixedAt(MissileArt, 0, 0, 0);
    onMobile.source = mobile;
    EffectGump* attached = Make(3, onMobile);
    EffectParams towards = FixedAt(MissileArt, CentreX - 5, CentreY, 0);
    towards.target = mobile;
    Make(0, towards);
    Make(2, FixedAt(MissileArt, CentreX, CentreY, 0));
    ASSERT_NE(attached, nullptr);
    EXPECT_TRUE(attached->IsAttachedTo(mobile));
    // The attached effect has no world part, so the mobile's own rectangle must grow to cover its
    // picture. It is copied here because the mobile is deleted further down.
    const Rect widened = mobile->bounds;
    EXPECT_GE(widened.Width(), PictureWidth);
    delete mobile;
    EXPECT_EQ(Effects().size(), 1u);
    FlushClosedGumps();
    EXPECT_EQ(CountEffects(), 1);
}

TEST_F(GraphicalEffects, TheDragEffectFliesBetweenItsEnds) {
    Mobile* mobile = PlaceMobile(0x100, CentreX + 3, CentreY);
    CreateMovingEffectLocToObj(MissileArt, {CentreX, CentreY, 0}, mobile, 5, 1, 0);
    CreateMovingEffectLocToLoc(MissileArt, {CentreX, CentreY, 0}, {CentreX + 4, CentreY, 0}, 5, 1, 0);
    const std::vector<EffectGump*> effects = Effects();
    ASSERT_EQ(effects.size(), 2u);
    // Both fly right and down the screen, yet their angle stays 0: a dragged item keeps its
    // upright picture.
    for (const EffectGump* effect : effects) {
        EXPECT_EQ(effect->Angle(), 0);
        EXPECT_FALSE(effect->IsStationary());
    }
    // The flight to the mobile was made first and is found second, so the list runs from the
    // newest effect to the oldest.
    EXPECT_EQ(effects[1]->TargetMobile(), mobile);
}

// Effects close themselves and add explosions while the list of gumps is being walked. The walk
// must neither skip a neighbour nor step onto one that is gone, and the exact counts would show
// it.
TEST_F(GraphicalEffects, EffectsEndingInTheirOwnUpdateLeaveTheWalkWhole) {
    for (int32_t i = 0; i < 10; ++i) {
        // The durations alternate between 1 and 2, so five of these end in the first update and
        // five in the second, in between the flights.
        Make(2, FixedAt(MissileArt, CentreX, CentreY, static_cast<uint8_t>(1 + i % 2)));
        EffectParams params = FixedAt(MissileArt, CentreX, CentreY, 0);
        params.targetPlace = params.sourcePlace;
        params.explode = true;
        Make(0, params);
    }
    UpdateGumps();
    // The five of duration 1 and the ten short flights ended; each flight left an explosion.
    EXPECT_EQ(Effects().size(), 15u);
    UpdateGumps();
    // The five of duration 2 are gone now, which leaves the ten explosions.
    EXPECT_EQ(Effects().size(), 10u);
}

// Purging the grid destroys the world part but not the gump, which sees its pointer become null.
// The effect must notice this and end at its next update instead of living out its 256.
TEST_F(GraphicalEffects, AnEffectWhoseCellWasPurgedEndsAtItsNextUpdate) {
    EffectGump* effect = Make(2, FixedAt(MissileArt, CentreX, CentreY, 0));
    ASSERT_NE(effect->WorldPart(), nullptr);
    PurgeWholeGrid();
    EXPECT_EQ(effect->WorldPart(), nullptr);
    EXPECT_EQ(UpdatesUntilGone(effect, 5), 1);
}

} // namespace
