#include "view/view_hooks_install.h"

#include "display/view_hooks.h"
#include "net/view_hooks.h"
#include "resources/view_hooks.h"
#include "settings/option_hooks.h"
#include "ui/view_hooks.h"
#include "view/game_area_edges.h"
#include "view/game_area_gump.h"
#include "view/game_screen_services.h"
#include "view/land_tiles.h"
#include "view/mobile_drawing.h"
#include "view/name_plate_gump.h"
#include "view/object_picking.h"
#include "view/path_follower.h"
#include "view/static_drawing.h"
#include "view/world_grid.h"
#include "view/world_object_drawing.h"
#include "view/world_view_frame.h"
#include "world/mobile.h"
#include "world/object_view_hooks.h"
#include "world/view_hooks.h"

namespace {

void FollowWithNamePlate(Gump* plate) {
    if (auto* namePlate = gump_cast<NamePlateGump>(plate)) {
        namePlate->FollowObject();
    }
}

// Called through WorldObject::Draw, outside the render pass's own walk: the clip is the painter's.
void DrawThroughHook(WorldObject* object) {
    if (Painter* painter = CurrentViewPainter()) {
        DrawWorldObject(object, painter->Clip(), 0);
    }
}

void OverheadAnchor(const DynamicObject* object, int32_t& x, int32_t& y) {
    if (object->IsMobile()) {
        GetMobileOverheadAnchor(static_cast<const Mobile&>(*object), x, y);
    } else {
        GetItemOverheadAnchor(*object, x, y);
    }
}

int ViewWidth() {
    return TheWorldViewFrame().viewWidth;
}

int ViewHeight() {
    return TheWorldViewFrame().viewHeight;
}

void ClearPendingFullRedraw() {
    TheWorldViewFrame().FullRedrawPending = false;
}

} // namespace

void InstallViewHooks() {
    TheWorldViewHooks().namePlateFollowObject = FollowWithNamePlate;
    InstallViewStubs();
    TheNetViewHooks().drawGameScreen = DrawGameScreen;

    ObjectViewHooks& objects = TheObjectViewHooks();
    objects.prepareLandTile = PrepareLandTileForView;
    objects.draw = DrawThroughHook;
    objects.computeBounds = ComputeWorldObjectBounds;
    objects.addToGrid = AddObjectToGrid;
    objects.removeFromGrid = RemoveObjectFromGrid;
    objects.overheadAnchor = OverheadAnchor;

    WorldViewHooks& world = TheWorldViewHooks();
    world.invalidateWorldObject = InvalidateWorldViewObject;
    world.invalidateObjectsOnRangeChange = InvalidateGridObjectsOnRangeChange;
    world.firstObjectInCell = GridHeadOfMapCell;
    world.followPlayer = FollowPlayerWithGrid;
    world.purgeGrid = PurgeWholeGrid;
    world.invalidateEquipmentLights = InvalidateMobileEquipmentLights;
    world.scrollView = ScrollWorldView;
    world.pickObjectAtScreen = PickObjectAtViewPoint;
    world.forgetViewObject = ForgetObjectInView;
    world.followPath = FollowPathInView;

    TheOptionHooks().setViewSize = SetViewSize;
    TheOptionHooks().layoutGameAreaEdges = LayoutGameAreaEdges;
    DisplayViewHooks& display = TheDisplayViewHooks();
    display.viewWidth = ViewWidth;
    display.viewHeight = ViewHeight;
    display.requestFullRedraw = RequestWorldViewFullRedraw;
    display.clearFullRedrawPending = ClearPendingFullRedraw;
    TheUiViewHooks().resetViewBackground = ResetWorldViewBackground;
    ResourcesViewHooks& resources = TheResourcesViewHooks();
    resources.invalidateLandTilesWithGraphic = InvalidateGridLandTilesWithGraphic;
    resources.refreshObjectsWithGraphic = RefreshGridObjectsWithGraphic;
}
