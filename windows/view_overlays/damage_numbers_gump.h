#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <span>
#include <string>

class PacketReader;

// A damage number rising over a mobile for a second and a half, translucent for its last half second.
class DamageNumbersGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::DamageNumbersGump;
    static constexpr uint16_t PlayerHue = 52;
    static constexpr uint16_t OtherHue = 33;
    static constexpr int32_t Font = 3;
    static constexpr uint32_t LifeTime = 1500;
    static constexpr uint32_t OpaqueTime = 1000;

    DamageNumbersGump(uint32_t serial, int32_t amount, uint16_t hue);
    ~DamageNumbersGump() override;

    // The anchor taken again from the mobile, then the position.
    void PlaceOverMobile();
    // On every clock pass: the risen position, kept inside the view.
    void UpdatePosition();
    // Past its end it closes itself instead of drawing.
    void Draw(Painter& painter) override;

    uint32_t Serial() const { return serial_; }
    const std::string& Text() const { return text_; }
    uint16_t Hue() const { return hue_; }
    bool IsTranslucent() const { return translucent_; }
    int32_t StackingOffset() const { return stackingOffset_; }

  protected:
    void OnClosing() override;

  private:
    void TakeAnchor();

    uint32_t serial_;
    uint32_t created_;
    uint32_t endTime_;
    uint32_t fadeTime_;
    uint32_t lastUpdate_;
    Point anchor_{};
    bool translucent_ = false;
    std::string text_;
    uint16_t hue_;
    float riseSpeed_ = 1.2f;
    float rise_ = 0.0f;
    int32_t stackingOffset_ = 0;
};

// Every live number, newest first.
std::span<DamageNumbersGump* const> LiveDamageNumbers();
