/*
 * Connects the world view to lower layers that cannot call it directly. InstallViewHooks fills
 * their function tables and subscribes to their events; the small functions before it adapt view
 * services to the signatures or state those tables need. Afterwards control arrives from outside:
 * a frame, a changed option, a changed tile or an ended session calls into the view through these
 * entries.
 */
#include "view/view_hooks_install.h"

#include "display/view_geometry.h"
#include "display/view_redraws.h"
#include "net/connection_pump.h"
#include "resources/tile_changes.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "ui/frame_presenting.h"
#include "ui/gump_manager.h"
#include "view/animation_list.h"
#include "view/effects_hooks_install.h"
#include "view/game_area_edges.h"
#include "view/game_area_gump.h"
#include "view/game_screen_services.h"
#include "view/hiding_rules.h"
#include "view/land_tiles.h"
#include "view/lighting.h"
#include "view/mobile_bounds.h"
#include "view/name_plate_gump.h"
#include "view/object_picking.h"
#include "view/path_follower.h"
#include "view/sitting_mobiles.h"
#include "view/static_drawing.h"
#include "view/transparency_circle.h"
#include "view/world_grid_view.h"
#include "view/world_object_drawing.h"
#include "view/world_view_frame.h"
#include "world/game_session.h"
#include "world/mobile.h"
#include "world/object_gone.h"
#include "world/object_view_requests.h"
#include "world/player_services.h"
#include "world/world_grid.h"
#include "world/world_view_requests.h"

#include <cstdio>

namespace {

// The hook passes a general Gump, so one that is not a name plate is ignored.
void FollowWithNamePlate(Gump* plate) {
    if (auto* namePlate = gump_cast<NamePlateGump>(plate)) {
        namePlate->FollowObject();
    }
}

// The IsMobile test is what makes the downcast valid; other dynamic objects take the item anchor.
void OverheadAnchor(const DynamicObject* object, int32_t& x, int32_t& y) {
    if (object->IsMobile()) {
        GetMobileOverheadAnchor(static_cast<const Mobile&>(*object), x, y);
    } else {
        GetItemOverheadAnchor(*object, x, y);
    }
}

// Reads the frame at the time of the call, so a resize is seen without installing the hook again.
int ViewWidth() {
    return TheWorldViewFrame().viewWidth;
}

int ViewHeight() {
    return TheWorldViewFrame().viewHeight;
}

void ClearPendingFullRedraw() {
    TheWorldViewFrame().FullRedrawPending = false;
}

// The pixel test of a mobile seated on a chair; a standing one answers no here.
bool HitTestSittingMobile(const Mobile* mobile, int32_t x, int32_t y) {
    return mobile != nullptr && IsSittingOnChair(*mobile) && SittingHitTest(*mobile, x, y) != 0;
}

// The view takes the play area's size; one the program chose also lays out what stands around the
// view and moves the player's anchor to it.
void FollowViewSizeOption(const OptionChangedNote& note) {
    int width = 0;
    int height = 0;
    // Text such as "800x600" yields 800 and 600. A number that cannot be read leaves its zero in
    // place, and that zero goes on to SetViewSize.
    std::sscanf(TheOptionValues().gamePlayWindowSize.data(), "%dx%d", &width, &height);
    SetViewSize(width, height);
    // A change from another source sets only the view size and skips this layout work.
    if (note.source == OptionSource::Program) {
        LayoutGameAreaEdges();
        CreateGumpDrawingContext();
        UpdatePlayerWalkDrawZ();
    }
}

// The option's value needs no check here, because SetRadius clamps it: 1 becomes 2 and 1000
// becomes 256.
void FollowCircleRadiusOption(const OptionChangedNote&) {
    TransparencyCircle::SetRadius(TheOptionValues().circleTransRadius);
}

} // namespace

// Services whose signature matches the hook are assigned directly; the lambdas only bridge
// differences in parameters.
void InstallViewHooks() {
    InstallEffectHooks();
    TheConnectionPump().drawGameScreen = DrawGameScreen;

    ObjectViewRequests& objects = TheObjectViewRequests();
    // The pointer is dereferenced unchecked, so callers must pass a real tile.
    objects.prepareStretchedLandTile = [](StretchedLandTile* tile) { ComputeStretchedLandShading(*tile); };
    objects.computeBounds = ComputeWorldObjectBounds;
    objects.overheadAnchor = OverheadAnchor;
    objects.isHidden = IsWorldObjectHidden;
    objects.hitTest = HitTestSittingMobile;
    objects.computeAnimatedBounds = [](Mobile* mobile) { ComputeWorldObjectBounds(mobile); };
    // A null mobile answers false and leaves the rectangle untouched.
    objects.mountIconRect = [](const Mobile* mobile, Rect& rect) {
        return mobile != nullptr && GetMobileMountRect(*mobile, rect);
    };
    objects.addToAnimationList = AddToAnimationList;
    objects.removeFromAnimationList = RemoveFromAnimationList;
    objects.namePlateFollowObject = FollowWithNamePlate;
    objects.invalidateWorldObject = InvalidateWorldViewObject;
    objects.invalidateLightArea = InvalidateObjectLightArea;
    objects.invalidateObjectsOnRangeChange = InvalidateGridObjectsOnRangeChange;
    // Ties the animation list to frame presenting, so its tick needs no call from the view.
    FramePresenting().Subscribe(TickAnimationList);

    WorldViewRequests& view = TheWorldViewRequests();
    view.scrollView = ScrollWorldView;
    view.globalLightLevel = GetLightLevelGlobal;
    view.setGlobalLightLevel = SetLightLevelGlobal;
    view.updateRoofClipHeight = RecomputeRoofClipHeight;
    // The view reports itself frozen for as long as DeathFadeRuns answers true.
    view.isViewFrozen = DeathFadeRuns;
    view.pickObjectAtScreen = PickObjectAtViewPoint;
    view.followPath = FollowPathInView;
    // Lets the view drop what it holds on an object that is gone.
    ObjectGone().Subscribe(ForgetObjectInView);

    // These two handlers read the new value from TheOptionValues, not from the note, so the value
    // must be stored before they are notified.
    OnOptionChanged(&OptionValues::gamePlayWindowSize, FollowViewSizeOption);
    OnOptionChanged(&OptionValues::circleTransRadius, FollowCircleRadiusOption);
    ViewGeometry& geometry = TheViewGeometry();
    geometry.viewWidth = ViewWidth;
    geometry.viewHeight = ViewHeight;
    ViewRedraws& redraws = TheViewRedraws();
    redraws.requestFullRedraw = RequestWorldViewFullRedraw;
    redraws.clearFullRedrawPending = ClearPendingFullRedraw;
    redraws.resetViewBackground = ResetWorldViewBackground;
    // Changed tile data reaches objects already in the grid through these two subscriptions,
    // looked up by graphic.
    LandTileChanged().Subscribe(InvalidateGridLandTilesWithGraphic);
    StaticGraphicChanged().Subscribe(RefreshGridObjectsWithGraphic);
    // Light levels and scroll are reset at session end so that they do not carry over into the
    // next one.
    SessionEnded().Subscribe(ResetLightLevels);
    SessionEnded().Subscribe(ResetWorldViewScroll);
}
