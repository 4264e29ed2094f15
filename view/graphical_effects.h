#pragma once

#include "core/live_objects.h"
#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "ui/gump.h"
#include "view/server_effects.h"
#include "world/world_object.h"

#include <cstdint>

class EffectWorldObject;
class Mobile;

// What an effect is asked to be: the fields of the effect packets after the mobiles were looked up.
struct EffectParams {
    Mobile* source = nullptr;
    Mobile* target = nullptr;
    uint16_t art = 0;
    EffectPlace sourcePlace;
    EffectPlace targetPlace;
    uint8_t speed = 0;
    uint8_t duration = 0;
    bool backwards = false;
    bool pingPong = false;
    bool fixedDirection = false;
    bool explode = false;
    uint32_t hue = 0;
    uint32_t renderMode = 0;
};

// A graphical effect: an invisible top-level window that the window list's per-frame update moves
// on, with a world object in the cell grid for its place in the drawing order (none for an effect
// that plays on a mobile: the mobile draws those).
class EffectGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::EffectGump;
    // The most effects alive at once: beyond it the server's effects are not made.
    static constexpr int32_t MaxAlive = 500;

    ~EffectGump() override;

    // Built unlinked; the caller links the effect at the front of the window list.
    static EffectGump* NewMoving(const EffectParams& params);
    static EffectGump* NewLightningOn(Mobile* mobile, uint32_t hue, uint32_t renderMode);
    static EffectGump* NewLightningAt(EffectPlace place, uint32_t hue, uint32_t renderMode);
    static EffectGump* NewFixedAt(const EffectParams& params);
    static EffectGump* NewFixedOn(const EffectParams& params);

    void Draw(Painter&) override {}
    void SaveUnder(Painter&, const Bitmap16View&) override {}
    bool HitTest(int32_t, int32_t) const override { return false; }
    void Animate() override;

    // The sequence whose replay made this effect; its end moves that replay on.
    void SetSequence(uint32_t sequenceId) { sequence_ = sequenceId; }
    void Shift(int32_t dx, int32_t dy);
    Mobile* TargetMobile() const { return target_.Get(); }
    bool IsAttachedTo(const Mobile* mobile) const;
    void ForgetTarget();
    void ForgetWorldPart(const EffectWorldObject* part);

    // What the drawing and the bounds read.
    uint16_t CurrentArt() const { return currentArt_; }
    uint8_t Angle() const { return angle_; }
    bool IsLightning() const { return randomFrame_; }
    uint32_t Hue() const { return hue_; }
    uint32_t RenderMode() const { return renderMode_; }
    uint8_t Counter() const { return counter_; }
    bool IsStationary() const { return stationary_; }
    EffectWorldObject* WorldPart() const { return world_; }
    double ViewX() const { return viewX_; }
    double ViewY() const { return viewY_; }
    double StepX() const { return stepX_; }
    double StepY() const { return stepY_; }

  protected:
    void OnClosing() override;

  private:
    EffectGump();
    void PlaceInWorld(double mapX, double mapY, double mapZ);
    void AimAtPlaces(const EffectParams& params, int32_t viewSourceX, int32_t viewSourceY);
    void AimAtMobile(Mobile* target);
    // Art with animation data starts on its first frame; false for art without.
    bool TakeAnimatedArt(uint16_t art);
    void TakeMovingArt(uint16_t art);
    void TakeFixedArt(uint16_t art, uint8_t speed);
    void TurnToStep();
    void SetViewPosition(double x, double y);
    bool StepMovingToMobile();
    bool StepMovingToPlace();
    void StepFrames();
    void Reinsert();
    // Every effect of its end: the world part, the mobile's chain, the sequence.
    void End();

    EffectPlace targetPlace_;
    Weak<Mobile> target_;
    EffectWorldObject* world_ = nullptr;
    int32_t targetViewX_ = 0;
    int32_t targetViewY_ = 0;
    double stepX_ = 0;
    double stepY_ = 0;
    double viewX_ = 0;
    double viewY_ = 0;
    uint8_t angle_ = 0;
    uint8_t counter_ = 0;
    uint8_t frameDelay_ = 1;
    uint8_t delayCounter_ = 0;
    uint8_t speedFactor_ = 0;
    uint16_t firstArt_ = 0;
    uint16_t lastArtOrFrame_ = 0;
    uint16_t currentArt_ = 0;
    bool explode_ = false;
    bool turnWithDirection_ = false;
    bool stationary_ = false;
    bool backwards_ = false;
    bool pingPong_ = false;
    bool animated_ = false;
    bool randomFrame_ = false;
    bool movesToMobile_ = false;
    bool attached_ = false;
    bool ended_ = false;
    uint32_t sequence_ = 0;
    uint32_t hue_ = 0;
    uint32_t renderMode_ = 0;
};

// The effect's place in the cell grid: a map position with its fraction and the map step per update.
class EffectWorldObject : public WorldObject {
  public:
    explicit EffectWorldObject(EffectGump* owner) : owner_(owner) {}
    // A purge of the grid may delete the object before its effect ends: the effect then ends at its
    // next update.
    ~EffectWorldObject() override;

    void ComputeBounds() override;
    bool IsEffect() const override { return true; }
    // Never taken for a roof above the player.
    uint32_t GetTileFlags() const override { return 4; }
    EffectGump* Owner() const { return owner_; }
    // Puts the grid position to the truncation of the map position and files the object again.
    void Refile();

    double mapX = 0;
    double mapY = 0;
    double mapZ = 0;
    double stepX = 0;
    double stepY = 0;
    double stepZ = 0;

  private:
    EffectGump* owner_;
};

// Draws an effect object of the grid through the painter, cut to the clip (view pixels) as well.
void DrawEffectObject(Painter& painter, EffectWorldObject& object, const Rect& clip);
// One effect of a mobile's chain, its rectangle in world pixels: false when the art has no picture.
bool DrawAttachedEffect(Painter& painter, uint16_t art, uint8_t angle, const Rect& rect, const Rect& clip,
                        uint32_t hue, uint32_t renderMode);
// Every effect playing on the mobile, centred on its rectangle, in the order they came.
void DrawAttachedEffects(Painter& painter, const Mobile& mobile, const Rect& clip);
// The mobile's rectangle grown so that the effects playing on it fit.
void WidenForAttachedEffects(const Mobile& mobile, Rect& bounds);

// The lightning of the weather at a map place, unlinked.
EffectGump* CreateLightningAt(EffectPlace place);
// What follows the view's scroll (the world model's shiftEffects hook), the player's placing anew
// (PlayerPlaced) and a mobile's going (MobileGoing): its effects go with it.
void ShiftEffectGumps(int32_t dx, int32_t dy);
void RemoveEveryEffect();
void RemoveEffectsAimedAt(const WorldObject* object);
// The number of effects alive now.
int32_t CountEffects();

// The factories' dispatch of one effect kind to its constructor; null for a kind that makes nothing
// or when MaxAlive effects are alive already. An effect whose art has no picture draws nothing and
// ends at its first update.
EffectGump* NewEffectOfKind(uint8_t kind, const EffectParams& params);
