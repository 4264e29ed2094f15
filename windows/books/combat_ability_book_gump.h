#pragma once

#include "windows/books/book_gump.h"

#include <cstdint>
#include <string>

class AbilitySource;

// The weapon special abilities as a book: two index spreads, then a spread per ability.
class CombatAbilityBookGump : public BookGump {
  public:
    static constexpr GumpKind kKind = GumpKind::CombatAbilityBookGump;
    static constexpr int32_t BookArt = 11010;
    static constexpr int32_t MinimisedArt = 11013;
    static constexpr int32_t IndexPages = 4;
    static constexpr int32_t Pages = 50;
    static constexpr int32_t ListHue = 648;

    // x = -1 centres it on the game view; it links itself. The source outlives the window.
    CombatAbilityBookGump(int32_t x, int32_t y, const AbilitySource& source);

    // The ability of the index entry under the point, 1 to 23, or 0.
    int32_t AbilityAtIndexPoint(int32_t x, int32_t y) const;
    // The weapons' lines of an ability's spread: the tile names with each word capitalised, or
    // "Bare Hands".
    static std::string WeaponLine(int weapon);

    void RenderPage() override;
    void NextPage() override;
    void PrevPage() override;
    void OnPageClick(int32_t x, int32_t y) override;
    void OnPageDoubleClick(int32_t x, int32_t y) override;
    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

    // 0 none, 1 primary, 2 secondary.
    int32_t DraggedIcon() const { return draggedIcon_; }

  private:
    void TurnTo(int32_t leftPage, bool sound);
    // 1 or 2 for the primary or secondary icon under the point on an index spread, else 0.
    int32_t IndexIconAt(int32_t x, int32_t y) const;

    const AbilitySource& source_;
    int32_t draggedIcon_ = 0;
    int32_t baseline_ = 0;
    int32_t rowHeight_ = 1;
};
