#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>
#include <vector>

class Mobile;

// A small picture below a mobile: the player's last target (kind 1) or the server's attack target
// (kind 2), in the mobile's notoriety hue with a health bar. While it lives, its mobile holds one
// of the health bar slots the status windows use, and the server is asked for its status.
class TargetGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::TargetGump;
    static constexpr int32_t MarkerArt = 4200;
    static constexpr int32_t BarArt = 4201;
    static constexpr int32_t BarWidth = 34;
    static constexpr int32_t BarHue = 89;
    static constexpr int32_t PoisonedBarHue = 63;
    static constexpr int32_t LastTargetKind = 1;
    static constexpr int32_t AttackTargetKind = 2;

    TargetGump(Mobile* mobile, int32_t kind);

    uint32_t Serial() const { return serial_; }
    int32_t MarkerKind() const { return kind_; }
    void SetHits(int32_t maximum, int32_t current);
    // The picture again: the marker art in the mobile's hue and the bar cut by the hit points.
    void Render();

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void Animate() override;

  protected:
    void OnClosing() override;

  private:
    uint32_t serial_ = 0;
    Weak<Mobile> mobile_;
    int32_t kind_ = 0;
    int32_t hits_ = 1;
    int32_t maxHits_ = 1;
};

// Every live marker, oldest first.
std::vector<TargetGump*> TargetGumpList();
TargetGump* FindTargetGumpBySerial(uint32_t serial);
// Deletes the first marker of the kind.
void CloseTargetMarkerByKind(int32_t kind);
// The width in pixels of a bar showing current of maximum hit points.
int32_t TargetBarFill(int32_t current, int32_t maximum);
// What the macro that targets the last target again uses: 1 for an object.
int32_t LastTargetKind();
