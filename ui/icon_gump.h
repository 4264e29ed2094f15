#pragma once

#include "ui/gump.h"

#include <cstdint>

// A small draggable desktop icon that acts on a double click and goes away on a right click. A
// press held longer than the double-click time is no click.
class IconGump : public Gump {
  public:
    IconGump(int32_t x, int32_t y);

    // The double-click action, at the release point; nothing here.
    virtual void Activate(int32_t, int32_t) {}

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

  private:
    bool held_ = false;
    bool pressed_ = false;
    uint32_t pressTime_ = 0;
    int32_t clickCount_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
};

// A skill's name in a small frame; a double click uses the skill.
class SkillIconGump : public IconGump {
  public:
    static constexpr GumpKind kKind = GumpKind::SkillIconGump;
    static constexpr int32_t SizeArt = 2241;
    static constexpr int32_t FrameArt = 9400;

    SkillIconGump(int32_t x, int32_t y, int32_t skill);
    int32_t Skill() const { return skill_; }

    // Sends the use-skill request (packet 0x12 of type 0x24).
    void Activate(int32_t x, int32_t y) override;

  private:
    int32_t skill_ = 0;
};

// A spell's icon; a double click casts the spell. Hued while the spell's icon flag is set.
class SpellIconGump : public IconGump {
  public:
    static constexpr GumpKind kKind = GumpKind::SpellIconGump;
    static constexpr int32_t FlaggedHue = 33;

    SpellIconGump(int32_t x, int32_t y, int32_t spell);
    int32_t Spell() const { return spell_; }
    // Paints the icon again after the spell's state changed.
    void RefreshArt();
    void Activate(int32_t x, int32_t y) override;

  private:
    int32_t spell_ = 0;
    int32_t art_ = -1;
};

// The icon of the current weapon's primary (1) or secondary (any other value) ability; a double
// click chooses that ability. Hued while it is the chosen one.
class AbilityIconGump : public IconGump {
  public:
    static constexpr GumpKind kKind = GumpKind::AbilityIconGump;
    static constexpr int32_t ChosenHue = 33;

    AbilityIconGump(int32_t x, int32_t y, int32_t which);
    bool IsPrimary() const { return which_ == 1; }
    void RefreshArt();
    void Activate(int32_t x, int32_t y) override;

  private:
    int32_t which_ = 1;
};
