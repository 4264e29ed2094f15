#pragma once

#include "windows/books/book_gump.h"

#include <cstdint>
#include <string>

class DynamicObject;
class SpellbookSource;

// A spellbook item as a book: index pages by circle, then a page per spell.
class SpellbookGump : public BookGump {
  public:
    static constexpr GumpKind kKind = GumpKind::SpellbookGump;
    static constexpr int32_t LeftCornerArt = 2235;
    static constexpr int32_t RightCornerArt = 2236;
    static constexpr int32_t TabArt = 2225;
    static constexpr int32_t ListHue = 648;
    static constexpr int32_t FlaggedIconHue = 33;

    // x = -1 centres it on the game view; the source outlives the window.
    SpellbookGump(int32_t x, int32_t y, DynamicObject* book, const SpellbookSource& source);
    ~SpellbookGump() override;

    int32_t GetBookType() const { return type_; }
    int32_t IndexPages() const { return indexPages_; }
    int32_t SpellCount() const;
    int32_t SpellIdAt(int32_t n) const;
    // Turns to the index page of the last spell's circle when the book holds that spell.
    void ShowLastSpellCircle();
    // The book's position (0-based) of the index entry under the point, or -1.
    int32_t IndexEntryAtPoint(int32_t x, int32_t y) const;
    // The spell under the point, or 0; with iconsOnly the index entries do not count.
    int32_t SpellAtPoint(int32_t x, int32_t y, bool iconsOnly) const;

    void RenderPage() override;
    void NextPage() override;
    void PrevPage() override;
    void OnPageClick(int32_t x, int32_t y) override;
    void OnPageDoubleClick(int32_t x, int32_t y) override;
    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    // Scrolls dropped on the book go into it.
    bool AcceptsDrop() const override { return true; }
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    WideString GetTooltipText(int32_t x, int32_t y) override;

  protected:
    void OnClosing() override;

  private:
    void RenderIndexSpread(Painter& painter);
    void RenderSpellPage(Painter& painter, int32_t spell, bool left);
    // The n-th spell of the circle in book order, as its position in the book, or -1.
    int32_t NthOfCircle(int32_t circle, int32_t n) const;
    void TurnTo(int32_t leftPage, bool sound);

    const SpellbookSource& source_;
    int32_t type_ = 0;
    int32_t indexPages_ = 2;
    int32_t bookArt_ = 2220;
    int32_t draggedSpell_ = 0;
    int32_t baseline_ = 0;
    int32_t rowHeight_ = 1;
};

// The rune letters of a magery spell (ids 1 to 64): the initials of its words of power, spaced.
std::string MageryRuneLetters(const SpellbookSource& source, int32_t spell);
