/*
 * Creates, moves, animates and draws graphical effects: flying ones, lightning, and pictures fixed
 * to a place or a mobile. NewEffectOfKind picks the factory and the caller links the result. A
 * call of Animate is one update: it moves a flying effect, picks the next picture, files the
 * effect again where needed and closes it when its time or flight is over. An effect with a place
 * of its own owns an EffectWorldObject in the world grid; one on a mobile has none and is drawn
 * with its mobile from a shared list. Closing goes through End, which gives everything back once.
 */
#include "view/graphical_effects.h"

#include "core/angle_index.h"
#include "core/random_number.h"
#include "gfx/rle_image.h"
#include "gfx/shade_tables.h"
#include "resources/anim_data.h"
#include "resources/art_entries.h"
#include "resources/gump_art.h"
#include "resources/tile_data.h"
#include "ui/gump_list.h"
#include "view/effect_sequence.h"
#include "view/rotated_sprites.h"
#include "view/world_view_frame.h"
#include "world/mobile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t StaticArtBase = 0x4000;
constexpr uint16_t FirstLightningArt = 20000;
constexpr uint16_t LightningArtCount = 10;
constexpr uint8_t LightningUpdates = 6;
// Pixels on each axis within which a flight to a mobile counts as arrived.
constexpr int32_t ArrivalReach = 24;
constexpr uint16_t MobileExplosionArt = 14027;
constexpr uint16_t PlaceExplosionArt = 14001;

// The effects alive, and those playing on mobiles in the order they came (each mobile draws its own).
int32_t& AliveCount() {
    static int32_t count = 0;
    return count;
}

// Holds bare pointers; End takes an effect out before it is gone, and End runs at the latest from
// the destructor.
std::vector<EffectGump*>& AttachedEffects() {
    static std::vector<EffectGump*> effects;
    return effects;
}

const AnimDataEntry* AnimatedEntry(uint16_t art) {
    const AnimDataEntry& entry = AnimData::Entry(art);
    return entry.frameCount != 0 ? &entry : nullptr;
}

// The callers use this tile data field as the number of pictures in a row: art 100 with 5 plays
// 100 to 104. An art beyond the table gives 0.
uint8_t QualityOf(uint16_t art) {
    return art < StaticTileData.size() ? StaticTileData[art].layer : 0;
}

// The hue table entry of an effect hue; the number beyond the flag bits counts from 1.
int32_t HueEntry(uint32_t hue) {
    // Hue 0x4005 keeps 5 and gives entry 4; hue 0 gives 0 rather than -1.
    return std::max(static_cast<int32_t>(hue & 0x3FFF) - 1, 0);
}

// Height lifts a place by 4 pixels per unit: at z 10 with belowGround 23 the result lies 17 pixels
// above the point WorldToScreen gives.
void MapPlaceToView(const EffectPlace& place, int32_t belowGround, double& x, double& y) {
    int32_t sx = 0;
    int32_t sy = 0;
    WorldToScreen(place.x, place.y, sx, sy);
    x = sx;
    y = sy + belowGround - 4 * place.z;
}

void MobileCentre(const Mobile& mobile, double& x, double& y) {
    // Object bounds count from the same origin as ViewTopLeft, so subtracting it gives view
    // pixels.
    const Point topLeft = ViewTopLeft();
    x = (mobile.bounds.left + mobile.bounds.right) / 2 - topLeft.x;
    y = (mobile.bounds.top + mobile.bounds.bottom) / 2 - topLeft.y;
}

EffectPlace PlaceOf(const WorldObject& object) {
    return {object.x, object.y, object.z};
}

bool PicturedSize(uint16_t art, bool interfaceArt, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (interfaceArt) {
        return GetGumpArtSize(art, &width, &height);
    }
    if (const RleImage* picture = GetArtEntry(StaticArtBase + art)) {
        width = picture->Width();
        height = picture->Height();
        return true;
    }
    return false;
}

// The unturned picture at (x, y) through the painter choice of the effect's hue and mode.
void DrawFlat(Painter& painter, const RleImage* picture, int32_t x, int32_t y, uint32_t hue, uint32_t mode) {
    // Hue and shade table are set in the painter's span state, so it is put back for the next
    // drawing.
    const SpanState saved = painter.Span();
    const bool plain = IsPlainDrawMode(static_cast<int>(mode));
    SpanRoutine routine = Blit_Copy;
    if (hue != 0) {
        painter.SetHue(HueEntry(hue));
        if (plain) {
            routine = Blit_Hue;
        } else {
            routine = Blit_HueBlend;
        }
    } else if (!plain) {
        routine = Blit_Blend;
    }
    if (!plain) {
        painter.SelectShadeTable(static_cast<int>(mode));
    }
    painter.DrawRle(routine, picture, x, y);
    painter.Span() = saved;
}

void DrawTurned(Painter& painter, const RleImage* picture, int32_t x, int32_t y, uint8_t angle,
                const Rect& clip, uint32_t hue, uint32_t mode) {
    Rect box{0, 0, picture->Width(), picture->Height()};
    RotatedRectBounds(angle, box);
    const bool plain = IsPlainDrawMode(static_cast<int>(mode));
    const SpanState saved = painter.Span();
    if (!plain) {
        painter.SelectShadeTable(static_cast<int>(mode));
    }
    if (hue == 0) {
        if (plain) {
            DrawRotated(painter, picture, box, x, y, angle, clip);
        } else {
            DrawRotatedBlended(painter, picture, box, x, y, angle, clip);
        }
    } else if (plain) {
        DrawRotatedGreyHued(painter, picture, box, x, y, angle, clip, HueEntry(hue));
    } else {
        DrawRotatedHuedBlended(painter, picture, box, x, y, angle, clip, HueEntry(hue));
    }
    painter.Span() = saved;
}

// An effect picture with its unturned top-left at (x, y), view pixels.
void DrawEffectPicture(Painter& painter, uint16_t art, uint8_t angle, int32_t x, int32_t y, const Rect& clip,
                       uint32_t hue, uint32_t mode) {
    const RleImage* picture = GetArtEntry(StaticArtBase + art);
    if (picture == nullptr) {
        return;
    }
    // The turned drawing takes its clip as an argument; the flat one uses the painter's own, which
    // is narrowed and then restored.
    if (angle != 0) {
        DrawTurned(painter, picture, x, y, angle, Intersect(clip, painter.Clip()), hue, mode);
        return;
    }
    const Rect previous = painter.Clip();
    painter.SetClip(Intersect(clip, previous));
    DrawFlat(painter, picture, x, y, hue, mode);
    painter.SetClip(previous);
}

// The result is in the coordinates of the mobile's bounds, not view pixels. A missing picture
// gives an empty rectangle at the centre.
Rect AttachedRect(const Mobile& mobile, uint16_t art) {
    int32_t width = 0;
    int32_t height = 0;
    PicturedSize(art, false, width, height);
    const int32_t centreX = (mobile.bounds.left + mobile.bounds.right) / 2;
    const int32_t centreY = (mobile.bounds.top + mobile.bounds.bottom) / 2;
    const int32_t left = centreX - (width >> 1);
    const int32_t top = centreY - (height >> 1);
    return {left, top, left + width, top + height};
}

// Gumps to act on, gathered first: ending one effect may end or start others.
std::vector<Weak<Gump>> EffectGumpsNow() {
    std::vector<Weak<Gump>> effects;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (gump->Is(EffectGump::kKind) && !gump->IsClosed()) {
            effects.emplace_back(gump);
        }
    }
    return effects;
}

} // namespace

EffectGump::EffectGump() {
    AddKind(GumpKind::EffectGump);
    SetTypeName("missile gump");
    SetClosedByCloseAll(false);
    ++AliveCount();
}

EffectGump::~EffectGump() {
    End();
}

void EffectGump::OnClosing() {
    End();
}

// Runs from OnClosing and from the destructor, and ended_ lets only the first call act. The order
// matters: world_ is emptied before the delete, whose destructor calls back into ForgetWorldPart;
// the effect leaves the list before its mobile is filed again; the sequence goes last, when the
// count is already lowered and an effect it may start finds room.
void EffectGump::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    --AliveCount();
    EffectWorldObject* part = world_;
    world_ = nullptr;
    delete part;
    if (attached_) {
        std::erase(AttachedEffects(), this);
        if (Mobile* mobile = target_.Get(); mobile != nullptr && mobile->inCell) {
            mobile->RemoveFromGrid();
            mobile->AddToGrid();
        }
    }
    if (sequence_ != 0) {
        const uint32_t sequence = sequence_;
        sequence_ = 0;
        EffectSequences::AdvanceAfterEffect(sequence);
    }
}

// The exact position is kept apart from the bounds, which hold whole pixels; steps of 0.4 would
// otherwise be cut away at each update and the effect would stand still.
void EffectGump::SetViewPosition(double x, double y) {
    viewX_ = x;
    viewY_ = y;
    SetBounds(static_cast<int32_t>(x), static_cast<int32_t>(y), 0, 0);
}

// The effect owns the new part, and End deletes it.
void EffectGump::PlaceInWorld(double mapX, double mapY, double mapZ) {
    world_ = new EffectWorldObject(this);
    world_->mapX = mapX;
    world_->mapY = mapY;
    world_->mapZ = mapZ;
    world_->Refile();
}

void EffectGump::TurnToStep() {
    if (!turnWithDirection_) {
        angle_ = 0;
        return;
    }
    // Adds half of the 256 steps of a full turn. The double remainder brings negative values into
    // range too: -56 becomes 200, 300 becomes 44.
    const int index = RadiansToAngleIndex(static_cast<float>(std::atan2(stepY_, stepX_))) + 128;
    angle_ = static_cast<uint8_t>(((index % 256) + 256) % 256);
}

// lastArtOrFrame_ has two meanings: here, with animated_ set, it is the index into frameOffsets;
// otherwise it is the last art number. The start delay holds for the first frame, and StepFrames
// changes to the interval after it.
bool EffectGump::TakeAnimatedArt(uint16_t art) {
    const AnimDataEntry* entry = AnimatedEntry(art);
    if (entry == nullptr) {
        return false;
    }
    animated_ = true;
    firstArt_ = art;
    lastArtOrFrame_ = 0;
    currentArt_ = static_cast<uint16_t>(art + entry->frameOffsets[0]);
    frameDelay_ = entry->startDelay;
    return true;
}

void EffectGump::TakeMovingArt(uint16_t art) {
    if (TakeAnimatedArt(art)) {
        return;
    }
    firstArt_ = art;
    currentArt_ = art;
    frameDelay_ = 1;
    // An effect with a fixed direction keeps its single picture; a turning one plays the row of
    // pictures.
    lastArtOrFrame_ = turnWithDirection_ ? static_cast<uint16_t>(art + QualityOf(art) - 1) : art;
}

void EffectGump::TakeFixedArt(uint16_t art, uint8_t speed) {
    // Speed 10 changes the picture at each update, speed 7 at every fourth. An animated art
    // replaces this delay with its own start delay.
    frameDelay_ = static_cast<uint8_t>(11 - speed);
    stationary_ = true;
    if (TakeAnimatedArt(art)) {
        return;
    }
    firstArt_ = art;
    currentArt_ = art;
    lastArtOrFrame_ = static_cast<uint16_t>(art + QualityOf(art) - 1);
}

// The view step and the map step divide their ways by the same number, so picture and world part
// stay together. With speed 5 a step aims at 20 pixels: a way of 300 by 400 is 500 long and takes
// 25 steps of 12 and 16. The counter gets 26, and the update that brings it to 0 ends the flight.
void EffectGump::AimAtPlaces(const EffectParams& params, int32_t sourceViewX, int32_t sourceViewY) {
    double targetX = 0;
    double targetY = 0;
    MapPlaceToView(params.targetPlace, 23, targetX, targetY);
    targetViewX_ = static_cast<int32_t>(targetX);
    targetViewY_ = static_cast<int32_t>(targetY);
    const int32_t dx = targetViewX_ - sourceViewX;
    const int32_t dy = targetViewY_ - sourceViewY;
    const auto distance =
        static_cast<int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    const int32_t steps = distance / (2 * params.speed + 10);
    // A flight shorter than one step takes none and ends at its first update.
    if (steps > 0) {
        stepX_ = static_cast<double>(dx) / steps;
        stepY_ = static_cast<double>(dy) / steps;
        world_->stepX = (params.targetPlace.x - world_->mapX) / steps;
        world_->stepY = (params.targetPlace.y - world_->mapY) / steps;
        world_->stepZ = (params.targetPlace.z - world_->mapZ) / steps;
    }
    counter_ = static_cast<uint8_t>(steps + 1);
}

void EffectGump::AimAtMobile(Mobile* target) {
    targetPlace_ = PlaceOf(*target);
    double centreX = 0;
    double centreY = 0;
    MobileCentre(*target, centreX, centreY);
    targetViewX_ = static_cast<int32_t>(centreX);
    targetViewY_ = static_cast<int32_t>(centreY);
    const double dx = targetViewX_ - viewX_;
    const double dy = targetViewY_ - viewY_;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // A target at the effect's own view position: no step, and the arrival test ends it.
    if (distance > 0) {
        stepX_ = dx * speedFactor_ / distance;
        stepY_ = dy * speedFactor_ / distance;
        const double scale = speedFactor_ / distance;
        world_->stepX = (target->x - world_->mapX) * scale;
        world_->stepY = (target->y - world_->mapY) * scale;
        world_->stepZ = (target->z - world_->mapZ) * scale;
    } else {
        stepX_ = 0;
        stepY_ = 0;
        world_->stepX = 0;
        world_->stepY = 0;
        world_->stepZ = 0;
    }
    TurnToStep();
}

EffectGump* EffectGump::NewMoving(const EffectParams& params) {
    auto* effect = new EffectGump();
    effect->explode_ = params.explode;
    effect->hue_ = params.hue;
    effect->renderMode_ = params.renderMode;
    effect->turnWithDirection_ = !params.fixedDirection;
    effect->speedFactor_ = static_cast<uint8_t>((params.speed + 3) * 2);
    effect->targetPlace_ = params.targetPlace;
    double startX = 0;
    double startY = 0;
    EffectPlace start = params.sourcePlace;
    if (params.source != nullptr) {
        MobileCentre(*params.source, startX, startY);
        start = PlaceOf(*params.source);
    } else {
        MapPlaceToView(params.sourcePlace, 23, startX, startY);
    }
    effect->SetViewPosition(startX, startY);
    // The art first: filing it in the world measures its picture.
    effect->TakeMovingArt(params.art);
    effect->PlaceInWorld(start.x, start.y, start.z);
    if (params.target != nullptr) {
        effect->movesToMobile_ = true;
        effect->target_ = Weak<Mobile>(params.target);
        effect->AimAtMobile(params.target);
    } else {
        effect->AimAtPlaces(params, effect->Left(), effect->Top());
        effect->TurnToStep();
    }
    // The aim has set the angle, which changes the bounds of the picture, so the part is filed
    // again.
    effect->world_->Refile();
    return effect;
}

EffectGump* EffectGump::NewLightningAt(EffectPlace place, uint32_t hue, uint32_t renderMode) {
    auto* effect = new EffectGump();
    double x = 0;
    double y = 0;
    MapPlaceToView(place, -20, x, y);
    effect->SetViewPosition(x, y);
    effect->counter_ = LightningUpdates;
    effect->stationary_ = true;
    effect->randomFrame_ = true;
    // With this delay StepFrames picks a random picture at each update, and the sixth update
    // closes the bolt.
    effect->frameDelay_ = 1;
    effect->firstArt_ = FirstLightningArt;
    effect->lastArtOrFrame_ = FirstLightningArt + LightningArtCount - 1;
    effect->currentArt_ = static_cast<uint16_t>(FirstLightningArt + RandomBelow(LightningArtCount));
    effect->hue_ = hue;
    effect->renderMode_ = renderMode;
    effect->PlaceInWorld(place.x, place.y, place.z);
    return effect;
}

// Takes the mobile's place once; the bolt does not follow it.
EffectGump* EffectGump::NewLightningOn(Mobile* mobile, uint32_t hue, uint32_t renderMode) {
    return NewLightningAt(PlaceOf(*mobile), hue, renderMode);
}

EffectGump* EffectGump::NewFixedAt(const EffectParams& params) {
    auto* effect = new EffectGump();
    double x = 0;
    double y = 0;
    MapPlaceToView(params.sourcePlace, 23, x, y);
    effect->SetViewPosition(x, y);
    effect->counter_ = params.duration;
    effect->backwards_ = params.backwards;
    effect->pingPong_ = params.pingPong;
    effect->hue_ = params.hue;
    effect->renderMode_ = params.renderMode;
    effect->TakeFixedArt(params.art, params.speed);
    effect->PlaceInWorld(params.sourcePlace.x, params.sourcePlace.y, params.sourcePlace.z);
    return effect;
}

// Needs params.source, which NewEffectOfKind checks. The mobile is stored as target_ and the
// effect gets no world part.
EffectGump* EffectGump::NewFixedOn(const EffectParams& params) {
    auto* effect = new EffectGump();
    effect->target_ = Weak<Mobile>(params.source);
    effect->counter_ = params.duration;
    effect->backwards_ = params.backwards;
    effect->pingPong_ = params.pingPong;
    effect->hue_ = params.hue;
    effect->renderMode_ = params.renderMode;
    effect->TakeFixedArt(params.art, params.speed);
    effect->attached_ = true;
    AttachedEffects().push_back(effect);
    // Filed again only after the effect is in the list, so that the mobile's bounds can take it
    // in.
    if (params.source->inCell) {
        params.source->RemoveFromGrid();
        params.source->AddToGrid();
    }
    return effect;
}

void EffectGump::ForgetTarget() {
    target_.Reset();
}

bool EffectGump::IsAttachedTo(const Mobile* mobile) const {
    return attached_ && !ended_ && target_.Get() == mobile;
}

// The aim point moves with the effect, so the steps stay right when the view scrolls.
void EffectGump::Shift(int32_t dx, int32_t dy) {
    SetViewPosition(viewX_ + dx, viewY_ + dy);
    targetViewX_ += dx;
    targetViewY_ += dy;
}

void EffectGump::Reinsert() {
    if (world_ != nullptr) {
        world_->Refile();
    } else if (Mobile* mobile = target_.Get(); mobile != nullptr && mobile->inCell) {
        mobile->RemoveFromGrid();
        mobile->AddToGrid();
    }
}

bool EffectGump::StepMovingToMobile() {
    Mobile* target = target_.Get();
    if (target == nullptr) {
        Close();
        // Close leads to End, which drops world_; false keeps Animate from using it afterwards.
        return false;
    }
    // targetPlace_ remembers the tile last aimed at; a new aim is taken only when it differs.
    if (target->x != targetPlace_.x || target->y != targetPlace_.y || target->z != targetPlace_.z) {
        AimAtMobile(target);
    }
    if (std::abs(targetViewX_ - Left()) <= ArrivalReach && std::abs(targetViewY_ - Top()) <= ArrivalReach) {
        if (explode_) {
            EffectParams blast;
            blast.art = MobileExplosionArt;
            blast.sourcePlace = {targetPlace_.x, targetPlace_.y, targetPlace_.z + 1};
            blast.speed = 10;
            blast.duration = 9;
            blast.hue = hue_;
            blast.renderMode = renderMode_;
            // Gives null at the limit, and this effect still counts there because it is closed
            // only afterwards.
            if (EffectGump* explosion = NewEffectOfKind(2, blast)) {
                explosion->Link(nullptr);
            }
        }
        Close();
        return false;
    }
    SetViewPosition(viewX_ + stepX_, viewY_ + stepY_);
    return true;
}

bool EffectGump::StepMovingToPlace() {
    SetViewPosition(viewX_ + stepX_, viewY_ + stepY_);
    --counter_;
    if (counter_ != 0) {
        return true;
    }
    if (explode_) {
        EffectParams blast;
        blast.art = PlaceExplosionArt;
        blast.sourcePlace = targetPlace_;
        blast.speed = 10;
        blast.duration = 13;
        blast.hue = hue_;
        blast.renderMode = renderMode_;
        if (EffectGump* explosion = NewEffectOfKind(2, blast)) {
            explosion->Link(nullptr);
        }
    }
    Close();
    return false;
}

void EffectGump::StepFrames() {
    ++delayCounter_;
    if (delayCounter_ < frameDelay_) {
        return;
    }
    delayCounter_ = 0;
    if (animated_) {
        const AnimDataEntry& entry = AnimData::Entry(firstArt_);
        frameDelay_ = entry.interval;
        ++lastArtOrFrame_;
        // The cap at MaxFrames keeps the index inside frameOffsets when the entry's count is
        // larger.
        if (lastArtOrFrame_ >= std::min<uint16_t>(entry.frameCount, AnimData::MaxFrames)) {
            lastArtOrFrame_ = 0;
        }
        currentArt_ = static_cast<uint16_t>(firstArt_ + entry.frameOffsets[lastArtOrFrame_]);
    } else if (randomFrame_) {
        currentArt_ = static_cast<uint16_t>(firstArt_ + RandomBelow(lastArtOrFrame_ - firstArt_ + 1));
    } else if (backwards_) {
        // A ping-pong row shows its ends once at each turn: 100 to 104 goes 103, 104, 103 and
        // later 101, 100, 101. The min here and the max below keep a row of one picture in place.
        if (currentArt_ <= firstArt_) {
            if (pingPong_) {
                backwards_ = false;
                currentArt_ = std::min<uint16_t>(static_cast<uint16_t>(firstArt_ + 1), lastArtOrFrame_);
            } else {
                currentArt_ = lastArtOrFrame_;
            }
        } else {
            --currentArt_;
        }
    } else if (currentArt_ >= lastArtOrFrame_) {
        if (pingPong_) {
            backwards_ = true;
            currentArt_ = std::max<uint16_t>(static_cast<uint16_t>(lastArtOrFrame_ - 1), firstArt_);
        } else {
            currentArt_ = firstArt_;
        }
    } else {
        ++currentArt_;
    }
}

void EffectGump::Animate() {
    if (ended_) {
        return;
    }
    // Without its picture an effect would only cost updates and keep its sequence waiting.
    if (!randomFrame_ && GetArtEntry(StaticArtBase + firstArt_) == nullptr) {
        Close();
        return;
    }
    const uint16_t previousArt = currentArt_;
    // Without a world part only a fixed effect on an existing mobile may go on; past this test a
    // flying effect has its world_.
    if (world_ == nullptr && (target_.Get() == nullptr || !stationary_)) {
        Close();
        return;
    }
    if (!stationary_) {
        const bool going = movesToMobile_ ? StepMovingToMobile() : StepMovingToPlace();
        if (!going) {
            return;
        }
    }
    StepFrames();
    // A fixed effect lives by its counter: a duration of 9 closes it at the ninth update. It is
    // filed again only when the picture changed, since its bounds come from the picture.
    if (stationary_) {
        --counter_;
        if (counter_ == 0) {
            Close();
            return;
        }
        if (currentArt_ != previousArt) {
            Reinsert();
        }
        return;
    }
    world_->mapX += world_->stepX;
    world_->mapY += world_->stepY;
    world_->mapZ += world_->stepZ;
    world_->Refile();
}

// Tells the owner when the part is deleted from outside End, so world_ does not keep pointing at a
// gone object.
EffectWorldObject::~EffectWorldObject() {
    owner_->ForgetWorldPart(this);
}

void EffectGump::ForgetWorldPart(const EffectWorldObject* part) {
    if (world_ == part) {
        world_ = nullptr;
    }
}

// Taken out of the grid under the old coordinates before they change. The cast cuts the fraction:
// map 100.9 is filed at 100.
void EffectWorldObject::Refile() {
    if (inCell) {
        RemoveFromGrid();
    }
    x = static_cast<int16_t>(mapX);
    y = static_cast<int16_t>(mapY);
    z = static_cast<int16_t>(mapZ);
    AddToGrid();
}

// The effect's view position is the middle of the picture's bottom edge: at (200, 300) a picture
// of 44 by 60 spans 178 to 222 and 240 to 300. Turning replaces this by the box around the turned
// picture, and the view's top-left is added last.
void EffectWorldObject::ComputeBounds() {
    int32_t width = 0;
    int32_t height = 0;
    PicturedSize(owner_->CurrentArt(), owner_->IsLightning(), width, height);
    Rect rect{owner_->Left() - (width >> 1), owner_->Top() - height, 0, owner_->Top()};
    rect.right = rect.left + width;
    if (owner_->Angle() != 0 && width > 0) {
        RotatedRectBounds(owner_->Angle(), rect);
    }
    const Point topLeft = ViewTopLeft();
    bounds = rect.Translated(topLeft.x, topLeft.y);
}

void DrawEffectObject(Painter& painter, EffectWorldObject& object, const Rect& clip) {
    const EffectGump& effect = *object.Owner();
    // Lightning is interface art drawn without hue or render mode.
    if (effect.IsLightning()) {
        int32_t width = 0;
        int32_t height = 0;
        if (!GetGumpArtSize(effect.CurrentArt(), &width, &height) || width == 0) {
            return;
        }
        const Point topLeft = ViewTopLeft();
        const Rect previous = painter.Clip();
        painter.SetClip(Intersect(clip, previous));
        DrawGumpArt(painter, Blit_CopyKeyed, effect.CurrentArt(), object.bounds.left - topLeft.x,
                    object.bounds.top - topLeft.y);
        painter.SetClip(previous);
        return;
    }
    const RleImage* picture = GetArtEntry(StaticArtBase + effect.CurrentArt());
    if (picture == nullptr) {
        return;
    }
    // The unturned corner is worked out anew, as object.bounds may already be the turned box.
    DrawEffectPicture(painter, effect.CurrentArt(), effect.Angle(), effect.Left() - (picture->Width() >> 1),
                      effect.Top() - picture->Height(), clip, effect.Hue(), effect.RenderMode());
}

bool DrawAttachedEffect(Painter& painter, uint16_t art, uint8_t angle, const Rect& rect, const Rect& clip,
                        uint32_t hue, uint32_t renderMode) {
    if (GetArtEntry(StaticArtBase + art) == nullptr) {
        return false;
    }
    const Point topLeft = ViewTopLeft();
    DrawEffectPicture(painter, art, angle, rect.left - topLeft.x, rect.top - topLeft.y, clip, hue,
                      renderMode);
    return true;
}

void DrawAttachedEffects(Painter& painter, const Mobile& mobile, const Rect& clip) {
    for (EffectGump* effect : AttachedEffects()) {
        if (effect->IsAttachedTo(&mobile)) {
            DrawAttachedEffect(painter, effect->CurrentArt(), effect->Angle(),
                               AttachedRect(mobile, effect->CurrentArt()), clip, effect->Hue(),
                               effect->RenderMode());
        }
    }
}

// An effect without a picture has an empty rectangle and leaves the bounds alone.
void WidenForAttachedEffects(const Mobile& mobile, Rect& bounds) {
    for (EffectGump* effect : AttachedEffects()) {
        if (effect->IsAttachedTo(&mobile)) {
            const Rect rect = AttachedRect(mobile, effect->CurrentArt());
            if (!rect.IsEmpty()) {
                bounds = {std::min(bounds.left, rect.left), std::min(bounds.top, rect.top),
                          std::max(bounds.right, rect.right), std::max(bounds.bottom, rect.bottom)};
            }
        }
    }
}

// Goes to the factory directly, so the limit in NewEffectOfKind does not apply.
EffectGump* CreateLightningAt(EffectPlace place) {
    return EffectGump::NewLightningAt(place, 0, 0);
}

void ShiftEffectGumps(int32_t dx, int32_t dy) {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* effect = gump_cast<EffectGump>(gump); effect != nullptr && !effect->IsClosed()) {
            effect->Shift(dx, dy);
        }
    }
}

void RemoveEveryEffect() {
    // Works on a snapshot; an effect started by a closing one is not in it and stays.
    for (const Weak<Gump>& effect : EffectGumpsNow()) {
        if (Gump* gump = effect.Get(); gump != nullptr && !gump->IsClosed()) {
            gump->Close();
        }
    }
}

void RemoveEffectsAimedAt(const WorldObject* object) {
    if (object == nullptr || !object->IsMobile()) {
        return;
    }
    const auto* mobile = static_cast<const Mobile*>(object);
    for (const Weak<Gump>& handle : EffectGumpsNow()) {
        auto* effect = gump_cast<EffectGump>(handle.Get());
        // target_ is also the mobile an attached effect plays on, so both kinds are found.
        if (effect != nullptr && !effect->IsClosed() && effect->TargetMobile() == mobile) {
            // The mobile is going: it is not filed again for the effects it loses.
            effect->ForgetTarget();
            effect->Close();
        }
    }
}

int32_t CountEffects() {
    return AliveCount();
}

// Returns an unlinked effect, or null at the limit, for an unknown kind, or when kind 1 or 3 has
// no source mobile. Kind 0 flies, 1 is lightning, 2 stays at a place and 3 on a mobile.
EffectGump* NewEffectOfKind(uint8_t kind, const EffectParams& params) {
    if (AliveCount() >= EffectGump::MaxAlive) {
        return nullptr;
    }
    switch (kind) {
    case 0:
        return EffectGump::NewMoving(params);
    case 1:
        return params.source != nullptr
                   ? EffectGump::NewLightningOn(params.source, params.hue, params.renderMode)
                   : nullptr;
    case 2:
        return EffectGump::NewFixedAt(params);
    case 3:
        return params.source != nullptr ? EffectGump::NewFixedOn(params) : nullptr;
    default:
        return nullptr;
    }
}
