#pragma once

#include "core/intrusive_list.h"
#include "world/overhead_text_journal.h"
#include "world/world_object.h"

#include <cstdint>
#include <string>
#include <vector>

class Container;
class Gump;
class RleImage;
struct StaticTileRecord;

// Owner chains come from the server; a walk along one stops after this many steps, so a cycle
// never hangs it.
inline constexpr int MaxOwnerChainLength = 64;

// Per-object draw modes, set by whoever shows the object differently from its tile (a designed
// house's floors); they combine with the tile's flags only while the object is drawn.
namespace DrawModes {
inline constexpr uint8_t Normal = 0;
inline constexpr uint8_t NotDrawn = 4;
inline constexpr uint8_t Translucent = 8;
} // namespace DrawModes

// A map static, and the base of every object with a tile graphic.
class StaticObject : public WorldObject {
  public:
    static constexpr size_t PoolBlockSize = 512;

    // The pool fills its blocks with this constructor; NewStaticObject sets the fields.
    StaticObject() = default;
    ~StaticObject() override;

    bool IsStaticObject() const override { return true; }
    bool IsTransient() const override { return false; }
    uint32_t GetTileFlags() const override;
    int32_t GetSurfaceZ() const override;
    void RemoveFromWorld() override;
    bool IsWithin(int32_t range, int32_t atX, int32_t atY) const override;

    virtual void PlaceAt(int32_t atX, int32_t atY, int32_t atZ);
    virtual void MoveTo(int32_t atX, int32_t atY, int32_t atZ);
    virtual bool IsCorpse() const { return false; }
    virtual bool IsEquipped() const { return false; }
    virtual bool IsMovable() const { return false; }
    virtual bool IsSpellbookObject() const { return false; }
    virtual bool IsMapItem() const { return false; }
    virtual bool IsSpellbook() const { return false; }
    virtual bool IsMultiComponent() const { return (multiComponentFlags & 1) != 0; }
    virtual bool IsPlacementPiece() const { return false; }
    virtual void MarkMultiComponent();
    virtual int32_t GetHeight() const;
    // The tile record's light number (the word after its hue), not its value field.
    virtual int32_t GetTileValue() const;
    virtual const RleImage* GetArt() const;
    virtual bool IsStack() const;
    virtual bool IsPileGraphic() const;

    // The tile record of graphic + increment, and that of the graphic alone.
    const StaticTileRecord& Tile() const;
    const StaticTileRecord& BaseTile() const;
    bool IsLightGiving() const;
    // Whether the owner chain meets the container.
    bool IsInside(const StaticObject* container) const;
    bool IsReachable() const;
    // The position range tests measure from: the outermost owner's for an object in a container, the
    // last queued step's for a walking mobile.
    virtual void GetRangePosition(int32_t& atX, int32_t& atY) const;
    void GetAxisDistances(int32_t atX, int32_t atY, int32_t& dx, int32_t& dy) const;

    bool IsFlesh() const;
    bool IsBlood() const;
    std::string GetDisplayName() const;
    std::u16string GetLocalizedName() const;

    // Overhead texts, kept oldest first. Adding or setting gives the new text window, or null.
    Gump* AddOverheadText(const char16_t* text, uint16_t hue, uint16_t font, uint32_t value, bool keep,
                          JournalLine journal = JournalLine::Written);
    Gump* SetOverheadText(const char16_t* text, uint16_t hue, uint16_t font, uint32_t value,
                          JournalLine journal = JournalLine::Written);
    void TrimOverheadTexts();
    void ClearOverheadTexts();
    size_t OverheadTextCount() const;
    Gump* OverheadText(size_t index) const;

    // Every field back to its state after construction (position (-1, -1, 0), detached, unlinked).
    void ResetStaticFields();
    // Graphic, displayed graphic and draw hue from the tile data and "art.def".
    void SetGraphicFromTile(uint16_t newGraphic);
    // The graphic, and the displayed graphic through "art.def".
    void SetGraphic(uint16_t newGraphic);

    uint16_t graphic = 0;
    uint16_t displayedGraphic = 0;
    int8_t graphicIncrement = 0;
    uint16_t amount = 0;
    uint16_t hue = 0;
    uint16_t drawHue = 0;
    ListHook<StaticObject> siblingLinks;
    ListHook<StaticObject> lightLinks;
    ListHook<StaticObject> animatedLinks;
    ListHook<StaticObject> foliageLinks;
    ListHook<StaticObject> multiComponentLinks;
    std::vector<Weak<Gump>> overheadTexts;
    uint8_t detached = 1;
    uint8_t inLightList = 0;
    uint8_t direction = 0;
    uint8_t coversPlayer = 0;
    uint8_t multiComponentFlags = 0;
    // The animated-tile frame's offset from the graphic.
    int8_t animationOffset = 0;
    // How the object is drawn apart from its tile: DrawModes::Normal, Translucent or NotDrawn.
    uint8_t drawMode = 0;

  protected:
    void ReturnToPool() override;
    // The grid and the light, animated and foliage lists.
    void LeaveGridAndLists();
    // Overhead texts destroyed with the object, and the multi-component list left.
    void EndStaticObject();
    void DestroyOverheadTexts();
};

// Takes a map static from its pool.
StaticObject* NewStaticObject(uint16_t graphic);

// The tile record of any graphic, masked into the table.
const StaticTileRecord& StaticTileOf(int32_t graphic);
bool IsLightGraphic(uint16_t graphic);
