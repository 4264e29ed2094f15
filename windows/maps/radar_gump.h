#pragma once

#include "resources/image16.h"
#include "ui/gump.h"
#include "windows/desktop/window_slots.h"

#include <array>
#include <cstdint>
#include <vector>

// The colours of "radarcol.mul": land tiles by tile id, then statics at graphic + 0x4000. A missing
// file leaves every colour 0, a short one the colours past its end.
inline constexpr size_t RadarColourCount = 65536;
std::vector<uint16_t> LoadRadarColours();

// A 555 colour darkened by the light level (0 to 31) and packed for the layout, its low bit set so
// that it is never transparent.
uint16_t DarkenRadarColour(uint16_t colour, int32_t light, bool use565);

// The minimap (gump id 5010 or 5011): land, statics and multi pieces around the player, one pixel per
// cell, turned a quarter to match the view and set into the hole of its frame art.
class RadarGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::RadarGump;
    static constexpr uint32_t RebuildInterval = 500;

    RadarGump(int32_t x, int32_t y, int32_t gumpId);
    ~RadarGump() override;

    // The cells shown across; the 5011 form shows more than 100.
    int32_t ZoomValue() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }
    uint16_t MaskColour() const { return mask_; }
    const Image16& FlatPicture() const { return flat_; }
    uint8_t HeightAt(int32_t x, int32_t y) const {
        return heights_[static_cast<size_t>(y) * static_cast<size_t>(cellWidth_) + static_cast<size_t>(x)];
    }

    // Builds the picture again when the player moved, the light or the facet changed, or, with
    // force, whenever asked: objects placed or removed and a changed personal light are not seen
    // by that test.
    void Rebuild(bool force = false);
    void Tick();
    void BlinkPlayer();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

  protected:
    void OnClosing() override;

  private:
    void Compose();
    void Plot(int32_t x, int32_t y, int32_t x0, int32_t y0, int8_t z, uint16_t graphic, uint16_t hue,
              int32_t light);

    std::vector<uint16_t> colours_;
    int32_t cellWidth_ = 0, cellHeight_ = 0;
    Image16 flat_;
    std::vector<uint8_t> heights_;
    uint16_t mask_ = 0x0421;
    bool use565_ = false;
    std::array<int32_t, 4> lastState_{-1, -1, -1, -1};
    uint32_t lastRebuild_ = 0;
    uint16_t blink_ = 0;
    uint16_t savedCentre_ = 0;
    GumpClickState click_;
    int32_t clickState_ = 0;
};

// The terrain around the player was loaded, an object placed or removed, or the personal light
// changed: the open radar builds its picture again.
void RebuildRadarAroundPlayer();
