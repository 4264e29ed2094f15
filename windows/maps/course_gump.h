#pragma once

#include "resources/image16.h"
#include "ui/gump.h"
#include "windows/desktop/window_slots.h"

#include <cstdint>
#include <span>
#include <vector>

class Button;
class MapItem;

// The world picture of "mzirazup.rle" for a world rectangle: one counter per map pixel of how many
// land pixels of the picture fall on it (at most 255), with the highest counter. Runs are read only
// as far as the file and the picture's own size reach.
struct WorldMapDensity {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> counters;
    int32_t highest = 0;
};
WorldMapDensity BuildWorldMapDensity(std::span<const uint8_t> file, int32_t x1, int32_t y1, int32_t x2,
                                     int32_t y2, int32_t width, int32_t height);

// The window of a map item: its picture with the course of numbered pins, edited by the owner while
// the server allows it. Every edit goes to the server as a map-plot request and is made here at once.
class CourseGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::CourseGump;
    static constexpr int32_t WorldPictureArt = 5021;
    static constexpr int32_t MapLeft = 24, MapTop = 31;
    static constexpr size_t MaxPins = 50;
    // The largest map area a server may ask for; the window's pictures are sized from it.
    static constexpr int32_t MaxMapSide = 2048;

    CourseGump(int32_t x, int32_t y, int32_t gumpId, MapItem* map, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2, int32_t width, int32_t height);
    ~CourseGump() override;

    static void ClearCourse(Gump* window);
    static void ToggleEditing(Gump* window);

    void RebuildMap();
    // The server's answer to an edit request.
    void SetEditing(bool editing);
    bool IsEditing() const { return editing_; }
    int32_t MapWidth() const { return mapWidth_; }
    int32_t MapHeight() const { return mapHeight_; }
    bool MarkerShown() const { return markerShown_; }
    Button* ClearButton() const { return clearButton_; }
    // Adds a pin for a click at a window point: on the nearest segment's middle, or at the end.
    void AddPinAt(int32_t x, int32_t y);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

  protected:
    void OnClosing() override;

  private:
    MapItem* Map() const;
    bool InMapArea(int32_t x, int32_t y) const;
    int32_t PinAtPoint(int32_t x, int32_t y) const;
    void Send(uint8_t action, int32_t pin, int32_t x, int32_t y);
    void DrawWorldPicture(Image16& picture);
    void DrawPin(Image16& picture, int32_t x, int32_t y, int32_t number);
    void BeginPinDrag(int32_t x, int32_t y);
    void DrawBand(int32_t x, int32_t y);

    uint32_t mapSerial_ = 0;
    int32_t gumpId_ = 0;
    int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int32_t mapWidth_ = 0, mapHeight_ = 0;
    bool editing_ = false;
    int32_t grabbed_ = -1;
    int32_t dragged_ = -1;
    struct Neighbour {
        int32_t x = 0, y = 0, number = 0;
    };
    std::vector<Neighbour> neighbours_;
    int32_t skipSegment_ = -1;
    bool markerShown_ = false;
    int32_t markerX_ = 0, markerY_ = 0;
    Button* clearButton_ = nullptr;
    Button* editToggle_ = nullptr;
    GumpClickState click_;
    int32_t clickState_ = 0;
};
