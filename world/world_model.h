#pragma once

#include "core/intrusive_list.h"
#include "core/object_pool.h"
#include "world/death_records.h"
#include "world/dynamic_object.h"
#include "world/item_lift.h"
#include "world/kept_overhead_texts.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/mobile_marks.h"
#include "world/object_use.h"
#include "world/path_search.h"
#include "world/placement_piece.h"
#include "world/placement_preview.h"
#include "world/player_mobile.h"
#include "world/server_object_list.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/terrain_window.h"
#include "world/update_range.h"
#include "world/walk_queue.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

using PlacedObjectList = IntrusiveList<StaticObject, &StaticObject::siblingLinks>;
using ChildObjectList = IntrusiveList<StaticObject, &StaticObject::siblingLinks>;
using LightSourceList = IntrusiveList<StaticObject, &StaticObject::lightLinks>;
using FoliageList = IntrusiveList<StaticObject, &StaticObject::foliageLinks>;
using AnimatedObjectList = IntrusiveList<StaticObject, &StaticObject::animatedLinks>;
using MultiComponentObjectList = IntrusiveList<StaticObject, &StaticObject::multiComponentLinks>;
using MobileList = IntrusiveList<Mobile, &Mobile::mobileLinks>;
using PlacementPieceList = IntrusiveList<PlacementPiece, &PlacementPiece::placementLinks>;

// The world model's state: its lists, its pools, the player and the small state of its services. The
// lists come first so that they outlive the pools' objects.
struct WorldModel {
    ServerObjectList serverObjects;
    // Front: the newest placed.
    PlacedObjectList placedObjects;
    LightSourceList lightSources;
    FoliageList foliage;
    AnimatedObjectList animatedObjects;
    MultiComponentObjectList multiComponentObjects;
    MobileList mobiles;
    int32_t mobileCount = 0;
    PlacementPieceList placementPieces;
    std::unique_ptr<PlacementPreview> placementPreview;
    std::list<MobileMark> mobileMarks;
    DeathRecords deathRecords;
    // Cleared for good the first time a stored notoriety of 100 or more is read.
    bool notorietyWordingFlag = true;
    // Set while overhead texts are deleted with their object.
    bool DeletingOverheadTextsWithObject = false;
    // The texts of deleted objects, oldest first.
    std::vector<KeptOverheadText> keptOverheadTexts;

    UpdateRangeState updateRange;
    // The mobile the player faces in war mode, as the server named it.
    uint32_t FightFacingSerial = 0;
    LastObjectRecord LastObjectUsed;

    // The lift of an item in progress: set by picking an item up, cleared by the server's answers.
    bool ItemLiftPending = false;
    LiftedItemRecord LiftedItemState;

    // 0 spring to 4 desolation.
    int32_t CurrentSeason = 0;
    TerrainPosition terrainCentre;
    TerrainState terrain;
    WalkQueue walk;
    PathSearch pathSearch;

    ObjectPool<StaticObject, StaticObject::PoolBlockSize> staticPool;
    ObjectPool<DynamicObject, DynamicObject::PoolBlockSize> serverObjectPool;
    ObjectPool<LandTile, LandTile::PoolBlockSize> landTilePool;
    ObjectPool<StretchedLandTile, StretchedLandTile::PoolBlockSize> stretchedLandTilePool;

    // Last, so that it goes first while the lists and pools its worn items return to still stand.
    std::unique_ptr<PlayerMobile> player;
};

WorldModel& TheWorldModel();
// Ends every object the model knows of and starts from a fresh model (tests and the exit handler).
void ResetWorldModel();

PlayerMobile* ThePlayer();
