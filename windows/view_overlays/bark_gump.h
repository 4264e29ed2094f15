#pragma once

#include "ui/gump.h"
#include "world/overhead_text_journal.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class WorldObject;

// An overhead text: a short text floating above a world object, or a system line at the bottom left
// of the game area when it has no owner. It is rendered once into its own picture, stacked with the
// other texts of its owner (the newest at the bottom), kept inside the view and closed when its
// lifetime has passed. UnicodeBarkGump and the object-information label derive from it.
class BarkGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::BarkGump;
    static constexpr uint16_t HoverHue = 53;
    static constexpr int32_t OwnerWrapWidth = 200;
    static constexpr int32_t SystemLineWrapWidth = 320;
    static constexpr int32_t LineHeight = 15;

    // The text over its owner (null: a system line), with its line in the journal unless told not.
    // Null when the font is not loaded, or when the owner is an item in a container that has no open
    // window: the text has nothing to float over.
    static BarkGump* Create(WorldObject* owner, std::string_view text, uint16_t hue, uint16_t font,
                            Gump* attachedWindow, bool keep, JournalLine journal = JournalLine::Written);
    ~BarkGump() override;

    // What the window list asks.
    Gump* AnchorGump() const { return attached_.Get(); }
    bool HasExpired(uint32_t now) const;
    // Every text of a chain but its newest follows another; the next is the older neighbour.
    bool FollowsAnotherBark() const { return newer_ != nullptr; }
    BarkGump* NextBark() const { return older_; }
    void Reposition() { Reanchor(); }
    void Restack() { Restack(this); }

    // Fits the chain of the text into the view: the oldest texts go while the chain is too tall, then
    // the chain is pinned to the top or the bottom of the view when it would leave it.
    static void Restack(BarkGump* text);
    // Follows the owner after it moved on the screen.
    virtual void Reanchor();
    virtual bool IsAscii() const { return true; }

    bool IsKept() const { return keep_; }
    uint32_t CreatedTick() const { return created_; }
    uint32_t Lifetime() const { return lifetime_; }
    void SetTiming(uint32_t createdTick, uint32_t lifetime);
    // What the text answers for its object serial; 0 marks texts the object may remove.
    uint32_t Value() const { return value_; }
    void SetValue(uint32_t value) { value_ = value; }
    const std::string& Text() const { return text_; }
    uint16_t TextHue() const { return hue_; }
    uint16_t TextFont() const { return font_; }
    const std::array<char, 4>& Language() const { return language_; }
    Point UnclampedPosition() const { return unclamped_; }
    Point Anchor() const { return anchor_; }
    BarkGump* Newer() const { return newer_; }
    // A text over the world, not over a window: the windows are drawn over it as over the world.
    bool BelongsToTheWorld() const;

    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnIdle() override;
    bool UsesGameAreaOffset() const override;
    bool IsClosedByCloseAll() const override { return false; }

  protected:
    BarkGump();
    // Links the text as the newest of its chain and finds its anchor; false when it has none.
    bool LinkIntoChain(WorldObject* owner, Gump* attachedWindow, bool unicode);
    // The text floats at a screen point over a window instead of over its owner in the world.
    void AnchorOverWindow(Point screenPoint);
    // Sizes, places, renders, pushes the older texts up, restacks, times and links the text.
    void Place(int32_t width, int32_t height, int32_t lines);
    virtual void RenderText(uint16_t hue);
    void OnClosing() override;
    // Its text as it stands goes to the journal.
    void WriteJournalLine() const;

    std::string text_;
    uint16_t hue_ = 0;
    uint16_t font_ = 0;
    std::array<char, 4> language_{};

  private:
    // A text over the world goes in front of the world view and the world's other texts, behind every
    // window; a text over a window goes in front of all, where its window's texts are kept.
    void LinkInItsLayer();
    void Unchain();
    int32_t Limit() const;
    bool IsInsideContainer() const;
    bool OverlapsBarkAbove() const;

    uint32_t created_ = 0;
    uint32_t lifetime_ = 0;
    Point anchor_{};
    Point unclamped_{};
    bool keep_ = false;
    uint32_t value_ = 0;
    BarkGump* older_ = nullptr;
    BarkGump* newer_ = nullptr;
    Weak<Gump> attached_;
    bool dragged_ = false;
    bool pressed_ = false;
    uint32_t pressTime_ = 0;
    int32_t clickState_ = 0;
    bool chained_ = false;
    // Taken when the text is made: asked while its owner is being destroyed, the owner can no longer
    // say where it is.
    bool insideContainer_ = false;
};

// The same for UTF-16 text, drawn in the "BarkFontNumber" font, outlined.
class UnicodeBarkGump : public BarkGump {
  public:
    static UnicodeBarkGump* Create(WorldObject* owner, std::u16string_view text, uint16_t hue, uint16_t font,
                                   const char* language, Gump* attachedWindow,
                                   JournalLine journal = JournalLine::Written);
    bool IsAscii() const override { return false; }
    const std::u16string& WideText() const { return wideText_; }

  protected:
    void RenderText(uint16_t hue) override;

  private:
    UnicodeBarkGump() = default;
    std::u16string wideText_;
};

// The newest system line, or null.
BarkGump* NewestSystemLine();
// The newest text over the object, or null.
BarkGump* NewestTextOf(const WorldObject* owner);
// Closes every top-level text that moves along with the window; the window calls it as it closes.
void CloseTextsAttachedTo(const Gump* window);
