/*
 * Shows a map item's picture with its course and turns mouse input into pin edits. The pins belong
 * to the MapItem, which is looked up by serial whenever it is needed; the window itself keeps only
 * drawing and mouse state. OnLButtonDown records a press, and OnMouseDrag, OnIdle and OnLButtonUp
 * then decide between moving the window, dragging a pin and adding one. A change to the pins is
 * followed by RebuildMap, which repaints the whole of layer 0, and Draw and HitTest work from the
 * finished layers. Editing is switched only by SetEditing, which the packet handlers reach through
 * SetCoursePinEditing.
 */
#include "windows/maps/course_gump.h"

#include "core/ticks.h"
#include "display/cursor.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/install_paths.h"
#include "resources/mapped_file.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/mouse_capture.h"
#include "windows/server/server_requested_windows.h"
#include "world/map_item.h"
#include "world/object_lookup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t FrameArt = 5170;
constexpr int32_t PinArt = 5020;
constexpr int32_t CornerArt = 5021;
constexpr int32_t ClearArt = 5018;
constexpr int32_t ToggleOffArt = 5016, ToggleOnArt = 5017;
// The world size that the rectangle x1, y1, x2, y2 is measured in; the run-length picture covers
// all of it, at whatever size its header gives.
constexpr int32_t WorldWidth = 5120, WorldHeight = 4096;
constexpr int32_t DensityHue = 348;
constexpr uint16_t LineColour = 0x7FFF;
constexpr uint16_t MinimisedColour = 0x1414;
// A point must be closer than this to a segment, so 9 still counts and 10 does not.
constexpr int32_t NearSegment = 10;
constexpr int32_t HoverMargin = 9;

uint32_t ReadU32Le(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// The largest whole number whose square does not exceed the value. The double result can be off by
// one for large values, so the two loops correct it down, then up.
int64_t IntegerSquareRoot(int64_t value) {
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value) {
        --root;
    }
    while ((root + 1) * (root + 1) <= value) {
        ++root;
    }
    return root;
}

struct Segment {
    int64_t startX, startY, endX, endY;
};

// The distance of the point from the segment, or -1 when the point's foot lies outside it.
int64_t DistanceFromSegment(Segment segment, int64_t x, int64_t y) {
    // Two pins on the same spot would give a segment of length 0. Stretched by (1, 1) it has
    // length 1, and fromStart and fromEnd then add up to 2, so one of them reaches the length and
    // the answer is -1: such a segment is never hit.
    if (segment.startX == segment.endX && segment.startY == segment.endY) {
        ++segment.endX;
        ++segment.endY;
    }
    const int64_t dx = segment.endX - segment.startX, dy = segment.endY - segment.startY;
    const int64_t length = std::max<int64_t>(IntegerSquareRoot(dx * dx + dy * dy), 1);
    // The point's projection on the segment, measured from each end. Before the start fromEnd
    // passes the length, beyond the end fromStart does, and a point exactly on an end is refused
    // too. For (0,0) to (100,0) and the point (40,7) they are 40 and 60, and the distance is 700 /
    // 100 = 7.
    const int64_t fromStart = (dx * (x - segment.startX) + dy * (y - segment.startY)) / length;
    const int64_t fromEnd = (-dx * (x - segment.endX) - dy * (y - segment.endY)) / length;
    if (std::abs(fromStart) >= length || std::abs(fromEnd) >= length) {
        return -1;
    }
    return std::abs(dx * (y - segment.startY) - dy * (x - segment.startX)) / length;
}

void DrawArt(Image16& picture, SpanRoutine routine, int32_t art, int32_t x, int32_t y) {
    Painter painter(picture.View());
    DrawGumpArt(painter, routine, art, x, y);
}

} // namespace

// Eight header bytes hold the picture's width and height, low byte first. Each later byte is a
// run: the low seven bits are its length and the top bit marks land. A file too short for the
// header, or with a zero side, gives counters that are all 0 in the requested size.
WorldMapDensity BuildWorldMapDensity(std::span<const uint8_t> file, int32_t x1, int32_t y1, int32_t x2,
                                     int32_t y2, int32_t width, int32_t height) {
    WorldMapDensity density;
    density.width = std::max(width, 0);
    density.height = std::max(height, 0);
    density.counters.assign(static_cast<size_t>(density.width) * static_cast<size_t>(density.height), 0);
    if (file.size() < 8 || density.counters.empty()) {
        return density;
    }
    const int64_t pictureWidth = ReadU32Le(file, 0), pictureHeight = ReadU32Le(file, 4);
    if (pictureWidth == 0 || pictureHeight == 0) {
        return density;
    }
    const int64_t left = pictureWidth * x1 / WorldWidth, right = pictureWidth * x2 / WorldWidth;
    const int64_t top = pictureHeight * y1 / WorldHeight, bottom = pictureHeight * y2 / WorldHeight;
    // Map pixels per picture pixel in 1/256 steps, which keeps fractions without floating point. A
    // map 200 wide over 1280 picture columns gives 200 * 256 / 1280 = 40, so column 640 lands on
    // (640 * 40) >> 8 = 100. The max keeps an empty or reversed rectangle from dividing by zero;
    // no column or row passes the range test then.
    const int64_t scaleX = int64_t{density.width} * 256 / std::max<int64_t>(right - left, 1);
    const int64_t scaleY = int64_t{density.height} * 256 / std::max<int64_t>(bottom - top, 1);
    // Two 32-bit sizes can pass what a signed 64-bit product holds.
    const int64_t total = pictureWidth > INT64_MAX / pictureHeight ? INT64_MAX : pictureWidth * pictureHeight;
    int64_t column = 0, row = 0, covered = 0;
    for (size_t at = 8; at < file.size() && covered < total; ++at) {
        const int64_t run = file[at] & 0x7F;
        if ((file[at] & 0x80) == 0) {
            // A run without the land bit is stepped over in one go. It may cross row ends, hence
            // the division: in a picture 100 wide, column 90 plus a run of 120 gives 210, which is
            // two rows further at column 10.
            covered += run;
            column += run;
            row += column / pictureWidth;
            column %= pictureWidth;
            continue;
        }
        for (int64_t n = 0; n < run && covered < total; ++n, ++covered) {
            if (column >= left && column < right && row >= top && row < bottom) {
                const int64_t x = ((column - left) * scaleX) >> 8, y = ((row - top) * scaleY) >> 8;
                if (x < density.width && y < density.height) {
                    uint8_t& counter = density.counters[static_cast<size_t>(y * density.width + x)];
                    // Stops at 255 so that the byte cannot wrap round to 0 and make the densest
                    // land look empty.
                    if (counter < 255) {
                        ++counter;
                        density.highest = std::max<int32_t>(density.highest, counter);
                    }
                }
            }
            if (++column == pictureWidth) {
                column = 0;
                ++row;
            }
        }
    }
    return density;
}

CourseGump::CourseGump(int32_t x, int32_t y, int32_t gumpId, MapItem* map, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, int32_t width, int32_t height)
    : Gump(x, y, map, 2, 0, 0), gumpId_(gumpId), x1_(x1), y1_(y1), x2_(x2), y2_(y2),
      mapWidth_(std::clamp(width, 0, MaxMapSide)), mapHeight_(std::clamp(height, 0, MaxMapSide)) {
    AddKind(GumpKind::CourseGump);
    SetTypeName("Course gump");
    if (map != nullptr) {
        mapSerial_ = map->Serial();
        // The packet handlers find the window through this pointer. It must be set here and
        // cleared in OnClosing.
        map->mapWindow = this;
    }
    int32_t windowWidth = 0, windowHeight = 0;
    if (gumpId == WorldPictureArt) {
        // The world picture has no size of its own, so the window is the map area plus its frame:
        // 24 + 20 pixels across and 31 + 30 down. A 200 by 200 map gives a window of 244 by 261.
        windowWidth = mapWidth_ + 44;
        windowHeight = mapHeight_ + 61;
    } else {
        GetGumpArtSize(gumpId, &windowWidth, &windowHeight);
    }
    SetBounds(x, y, windowWidth, windowHeight);
    SetRowStride(std::max(windowWidth, 40));
    SetMinimisedSize(40, 20);
    CreateLayerPicture(0);
    if (Image16* minimised = CreateLayerPicture(1)) {
        std::fill(minimised->pixels.begin(), minimised->pixels.end(), MinimisedColour);
    }
    RebuildMap();
    clearButton_ = new Button(windowWidth / 2 - 55, windowHeight - 24, ButtonType::Push, 0, ClearCourse,
                              ClearArt, ClearArt, 0);
    clearButton_->SetVisible(false);
    clearButton_->Link(this);
    editToggle_ = new Button(windowWidth / 2 - 70, 5, ButtonType::Toggle, 0, ToggleEditing, ToggleOffArt,
                             ToggleOnArt, 0);
    editToggle_->Link(this);
}

CourseGump::~CourseGump() {
    OnClosing();
}

// Also called by the destructor, so it must stand being run twice: editing_ is cleared before the
// request goes out, and the second run sends nothing.
void CourseGump::OnClosing() {
    if (editing_) {
        editing_ = false;
        Send(6, 0, MapLeft, MapTop);
    }
    // A newer window for the same map may have taken the pointer over; only the window it still
    // names may clear it.
    if (MapItem* map = Map(); map != nullptr && map->mapWindow.Get() == this) {
        map->mapWindow = nullptr;
    }
}

// Looked up anew on each call because the item can leave the world while the window is open.
// Callers must handle null.
MapItem* CourseGump::Map() const {
    DynamicObject* object = FindObjectBySerial(mapSerial_);
    return object != nullptr && object->IsMapItem() ? static_cast<MapItem*>(object) : nullptr;
}

// Window coordinates, with the far edges excluded: a map 200 wide accepts x from 24 to 223.
bool CourseGump::InMapArea(int32_t x, int32_t y) const {
    return x >= MapLeft && x < mapWidth_ + MapLeft && y >= MapTop && y < mapHeight_ + MapTop;
}

// Positions are passed in window coordinates, like those of the pins. Actions that need no
// position pass the map's top left corner.
void CourseGump::Send(uint8_t action, int32_t pin, int32_t x, int32_t y) {
    PacketWriter packet;
    BuildMapPlotPacket(packet, mapSerial_, action, static_cast<uint8_t>(pin), x, y);
    SendPacket(packet);
}

void CourseGump::DrawWorldPicture(Image16& picture) {
    MappedFile file(MakeInstallPath("mzirazup.rle"));
    const uint8_t* view = file.Open(false);
    if (view == nullptr) {
        return;
    }
    const WorldMapDensity density =
        BuildWorldMapDensity({view, file.Size()}, x1_, y1_, x2_, y2_, mapWidth_, mapHeight_);
    // One more than the highest counter, so the divisor is never 0 and the index stays below 31.
    // With a highest counter of 9, counter 1 takes colour 31 * 9 / 10 = 27 and counter 9 takes 31
    // * 1 / 10 = 3. Pixels with counter 0 keep the frame art beneath.
    const int32_t shades = density.highest + 1;
    const bool use565 = picture.layout == PixelLayout::Rgb565;
    const HueEntry& hue = HueTable()[DensityHue];
    for (int32_t row = 0; row < density.height; ++row) {
        for (int32_t column = 0; column < density.width; ++column) {
            const int32_t counter = density.counters[static_cast<size_t>(row * density.width + column)];
            const int32_t x = MapLeft + column, y = MapTop + row;
            if (counter == 0 || x >= picture.width || y >= picture.height) {
                continue;
            }
            // Denser land takes a darker colour.
            uint16_t colour = hue.colours[static_cast<size_t>(31 * (shades - counter) / shades)];
            if (use565) {
                // The hue table holds 5-5-5 colours. Red and green move up one bit and the lowest
                // green bit becomes 0, so 0x7FFF turns into 0xFFDF.
                colour = static_cast<uint16_t>(((colour & 0x7FE0) << 1) | (colour & 0x1F));
            }
            picture.pixels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)] = colour;
        }
    }
}

void CourseGump::DrawPin(Image16& picture, int32_t x, int32_t y, int32_t number) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(PinArt, &width, &height);
    // The art is centred on the pin. In the last map column, x = mapWidth_ + 23, it is drawn one
    // pixel further left.
    DrawArt(picture, Blit_CopyKeyed, PinArt, x - width / 2 - (x == mapWidth_ + 23 ? 1 : 0), y - height / 2);
    const std::string text = std::to_string(number);
    const auto digits = static_cast<int32_t>(text.size());
    // The number goes to the left of the pin, 16 pixels for each digit, unless it would then start
    // left of 15. Pin 12 at x = 100 has its text at 68, but at x = 40, below 16 * 2 + 15 = 47, the
    // text moves to the right at 45.
    const int32_t textX = x < 16 * digits + 15 ? x + 5 : x - 16 * digits;
    Painter painter(picture.View());
    AsciiFont::DrawText(painter, textX, y - 5, 3, 0, text.c_str());
}

// The order is the stacking order: background, corner, lines, pins over the lines, then the
// translucent marker. Without a map item only the background and corner are drawn.
void CourseGump::RebuildMap() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    if (gumpId_ == WorldPictureArt) {
        DrawFrameOverSurface(FrameArt, *picture, true);
        DrawWorldPicture(*picture);
    } else {
        DrawArt(*picture, Blit_CopyKeyed, gumpId_, 0, 0);
    }
    int32_t cornerWidth = 0, cornerHeight = 0;
    GetGumpArtSize(CornerArt, &cornerWidth, &cornerHeight);
    DrawArt(*picture, Blit_CopyKeyed, CornerArt, Width() - cornerWidth - 26, Height() - cornerHeight - 34);
    const MapItem* map = Map();
    if (map == nullptr) {
        return;
    }
    const std::vector<MapPin>& pins = map->pins;
    for (size_t n = 0; n + 1 < pins.size(); ++n) {
        // Segment n joins pins n and n + 1. During a drag one segment is left out, because the
        // lines to the mouse position stand in for it.
        if (static_cast<int32_t>(n) != skipSegment_) {
            Image16::DrawLine(pins[n].x, pins[n].y, pins[n + 1].x, pins[n + 1].y, LineColour, *picture);
        }
    }
    for (size_t n = 0; n < pins.size(); ++n) {
        DrawPin(*picture, pins[n].x, pins[n].y, static_cast<int32_t>(n + 1));
    }
    if (markerShown_) {
        int32_t width = 0, height = 0;
        GetGumpArtSize(PinArt, &width, &height);
        DrawArt(*picture, Blit_KeyedTranslucent75, PinArt, markerX_ - width / 2, markerY_ - height / 2);
    }
}

// Gives the index from 0, or -1. The loop runs to the end so that of overlapping pins the last one
// wins, which is also the one drawn on top.
int32_t CourseGump::PinAtPoint(int32_t x, int32_t y) const {
    const MapItem* map = Map();
    if (map == nullptr) {
        return -1;
    }
    int32_t width = 0, height = 0;
    GetGumpArtSize(PinArt, &width, &height);
    int32_t found = -1;
    for (size_t n = 0; n < map->pins.size(); ++n) {
        const int32_t left = map->pins[n].x - width / 2, top = map->pins[n].y - height / 2;
        if (x >= left && x <= left + width && y >= top && y <= top + height) {
            found = static_cast<int32_t>(n);
        }
    }
    return found;
}

void CourseGump::AddPinAt(int32_t x, int32_t y) {
    MapItem* map = Map();
    if (map == nullptr || map->pins.size() >= MaxPins || !InMapArea(x, y)) {
        return;
    }
    const std::vector<MapPin>& pins = map->pins;
    // The strict comparison below lets the first of several equally near segments win. bestEnd is
    // the index of a segment's second pin, so it is at least 1 once a segment is found and 0 can
    // mean none.
    int64_t best = NearSegment;
    size_t bestEnd = 0;
    for (size_t n = 0; n + 1 < pins.size(); ++n) {
        const int64_t distance =
            DistanceFromSegment({pins[n].x, pins[n].y, pins[n + 1].x, pins[n + 1].y}, x, y);
        if (distance >= 0 && distance < best) {
            best = distance;
            bestEnd = n + 1;
        }
    }
    if (bestEnd > 0) {
        // The new pin goes to the segment's middle, not to the click. With pins at (100,50) and
        // (200,150), a click at (140,92) is 1 away and inserts a pin at (150,100). The middle is
        // worked out before EditPins, since pins refers to the live list.
        const int32_t midX = (pins[bestEnd - 1].x + pins[bestEnd].x) / 2;
        const int32_t midY = (pins[bestEnd - 1].y + pins[bestEnd].y) / 2;
        Send(MapItem::InsertPin, static_cast<int32_t>(bestEnd), midX, midY);
        map->EditPins(MapItem::InsertPin, static_cast<int32_t>(bestEnd), static_cast<uint16_t>(midX),
                      static_cast<uint16_t>(midY));
    } else {
        Send(MapItem::AppendPin, static_cast<int32_t>(pins.size()), x, y);
        map->EditPins(MapItem::AppendPin, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    }
    RebuildMap();
}

void CourseGump::BeginPinDrag(int32_t x, int32_t y) {
    MapItem* map = Map();
    // The index was taken at the press, and the server may have changed the pins since, so it is
    // checked against the list again.
    if (map == nullptr || grabbed_ < 0 || static_cast<size_t>(grabbed_) >= map->pins.size()) {
        return;
    }
    dragged_ = grabbed_;
    const auto n = static_cast<size_t>(dragged_);
    neighbours_.clear();
    // The numbers are those the pins have once the dragged one is out of the list. Dragging index
    // 2 leaves neighbours numbered 2 and 3, and the segment to hide is then index 1, between them.
    if (n > 0) {
        neighbours_.push_back({map->pins[n - 1].x, map->pins[n - 1].y, dragged_});
    }
    if (n + 1 < map->pins.size()) {
        neighbours_.push_back({map->pins[n + 1].x, map->pins[n + 1].y, dragged_ + 1});
    }
    // Taken out only here; the server hears nothing until OnLButtonUp sends the change or the
    // removal.
    map->EditPins(MapItem::RemovePin, dragged_, 0, 0);
    skipSegment_ = neighbours_.size() == 2 ? dragged_ - 1 : -1;
    markerShown_ = false;
    DrawBand(x, y);
}

void CourseGump::DrawBand(int32_t x, int32_t y) {
    const int32_t skip = skipSegment_;
    const bool inside = InMapArea(x, y);
    // Outside the map the pin would be removed, so the neighbours' own line shows.
    if (!inside) {
        skipSegment_ = -1;
    }
    RebuildMap();
    // The value is put back at once, so the segment is hidden again when the mouse returns to the
    // map.
    skipSegment_ = skip;
    Image16* picture = LayerPicture(0);
    if (!inside || picture == nullptr) {
        return;
    }
    Image16::SetBlendColour(LineColour);
    for (const Neighbour& neighbour : neighbours_) {
        Image16::BlendLine(x, y, neighbour.x, neighbour.y, *picture);
        // The neighbours are drawn again because the blended lines have just run over the pins
        // that RebuildMap drew.
        DrawPin(*picture, neighbour.x, neighbour.y, neighbour.number);
    }
}

void CourseGump::ClearCourse(Gump* window) {
    auto* course = gump_cast<CourseGump>(window);
    if (course == nullptr) {
        return;
    }
    course->Send(MapItem::RemoveAllPins, 0, MapLeft, MapTop);
    if (MapItem* map = course->Map()) {
        map->EditPins(MapItem::RemoveAllPins, 0, 0, 0);
    }
    course->RebuildMap();
}

void CourseGump::ToggleEditing(Gump* window) {
    auto* course = gump_cast<CourseGump>(window);
    if (course == nullptr) {
        return;
    }
    // Only the server's answer changes the toggle.
    course->editToggle_->SetState(course->editing_ ? 1 : 0);
    // The answer arrives as a map pins packet and ends in SetEditing.
    course->Send(6, 0, MapLeft, MapTop);
}

void CourseGump::SetEditing(bool editing) {
    editing_ = editing;
    editToggle_->SetState(editing ? 1 : 0);
    int32_t width = 0, height = 0;
    GetGumpArtSize(editing ? ToggleOnArt : ToggleOffArt, &width, &height);
    // The two toggle pictures may differ in width, so the button is centred again for the one now
    // shown.
    editToggle_->MoveTo(Width() / 2 - width / 2, editToggle_->Top(), false);
    clearButton_->SetVisible(editing);
}

void CourseGump::Draw(Painter& painter) {
    GumpSlots::DrawTwoPictureWindow(*this, painter);
}

// Pixels of value 0 do not belong to the window, so its shape follows the art. Layer 1 is the
// minimised picture.
bool CourseGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(IsMinimised() ? 1 : 0);
    return picture != nullptr && x < ShownWidth() && y < ShownHeight() && picture->PixelAt(x, y) != 0;
}

void CourseGump::OnLButtonDown(int32_t x, int32_t y) {
    click_.pressX = x;
    click_.pressY = y;
    click_.pressed = true;
    BringToFront(false);
    // clickState_ is 1 after a first press that may still become a double click, 2 after the
    // second press, and 0 when nothing is pending. The time is taken only at the first press.
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        click_.pressTime = CurrentTick();
    }
    grabbed_ = editing_ ? PinAtPoint(x, y) : -1;
}

void CourseGump::OnMouseDrag(int32_t x, int32_t y) {
    RestoreDefaultCursor(0);
    if (!click_.pressed) {
        return;
    }
    if (dragged_ >= 0) {
        DrawBand(x, y);
        return;
    }
    if (clickState_ != 0 && GumpSlots::MovedPastDragThreshold(click_, x, y)) {
        // Past the threshold the press is no longer a click, so OnIdle must not add a pin for it.
        clickState_ = 0;
        if (editing_ && grabbed_ >= 0) {
            BeginPinDrag(x, y);
            return;
        }
        click_.dragging = true;
    }
    // The coordinates are relative to the window, so the offset from the press point is how far it
    // still has to move. A press on a pin while editing never moves the window.
    if (grabbed_ < 0) {
        MoveBy(x - click_.pressX, y - click_.pressY, true);
    }
}

// A single click is acted on only once the double-click time has run out. A button still held by
// then starts a drag; a released one adds a pin at the press point.
void CourseGump::OnIdle() {
    if (clickState_ != 1 ||
        ElapsedTicks(CurrentTick(), click_.pressTime) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    clickState_ = 0;
    if (click_.pressed) {
        if (editing_ && grabbed_ >= 0) {
            BeginPinDrag(click_.pressX, click_.pressY);
        } else {
            click_.dragging = true;
        }
    } else if (editing_) {
        AddPinAt(click_.pressX, click_.pressY);
    }
}

void CourseGump::OnLButtonUp(int32_t x, int32_t y) {
    click_.pressed = false;
    ReleaseMouseCapture(this);
    if (dragged_ >= 0) {
        const int32_t pin = dragged_;
        dragged_ = -1;
        if (InMapArea(x, y)) {
            // The server still has the pin and is told to change it, while the local list lost it
            // in BeginPinDrag and gets it back under the same index.
            Send(MapItem::ChangePin, pin, x, y);
            if (MapItem* map = Map()) {
                map->EditPins(MapItem::InsertPin, pin, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
            }
        } else {
            // Dropped outside the map: the pin is already gone from the local list, so only the
            // server has to be told.
            Send(MapItem::RemovePin, pin, x, y);
        }
        skipSegment_ = -1;
        neighbours_.clear();
        grabbed_ = -1;
        clickState_ = 0;
        RebuildMap();
        return;
    }
    // After a plain first click neither branch applies and clickState_ stays 1, which OnIdle needs
    // to add the pin.
    if (click_.dragging) {
        click_.dragging = false;
        clickState_ = 0;
    } else if (clickState_ == 2) {
        // A double click adds nothing.
        clickState_ = 0;
    }
}

void CourseGump::OnMouseHover(int32_t x, int32_t y) {
    RestoreDefaultCursor(0);
    const MapItem* map = Map();
    if (!editing_ || map == nullptr || map->pins.size() >= MaxPins) {
        return;
    }
    bool shown = false;
    int32_t markerX = markerX_, markerY = markerY_;
    if (PinAtPoint(x, y) < 0) {
        int64_t best = NearSegment;
        const std::vector<MapPin>& pins = map->pins;
        for (size_t n = 0; n + 1 < pins.size(); ++n) {
            const int32_t left = std::min(pins[n].x, pins[n + 1].x) - HoverMargin;
            const int32_t right = std::max(pins[n].x, pins[n + 1].x) + HoverMargin;
            const int32_t top = std::min(pins[n].y, pins[n + 1].y) - HoverMargin;
            const int32_t bottom = std::max(pins[n].y, pins[n + 1].y) + HoverMargin;
            // A cheap test before the square root and divisions. The margin of 9 matches the
            // largest distance that still counts.
            if (x < left || x > right || y < top || y > bottom) {
                continue;
            }
            const int64_t distance =
                DistanceFromSegment({pins[n].x, pins[n].y, pins[n + 1].x, pins[n + 1].y}, x, y);
            if (distance >= 0 && distance < best) {
                best = distance;
                shown = true;
                markerX = (pins[n].x + pins[n + 1].x) / 2;
                markerY = (pins[n].y + pins[n + 1].y) / 2;
            }
        }
    }
    // Repaints only when the marker changes, since RebuildMap redraws everything and for the world
    // picture reads the file again.
    if (shown != markerShown_ || (shown && (markerX != markerX_ || markerY != markerY_))) {
        markerShown_ = shown;
        markerX_ = markerX;
        markerY_ = markerY;
        RebuildMap();
    }
}

void CourseGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

// The values are x1, y1, x2, y2, width and height. The rectangle matters only for the world
// picture; any other art sets the window's size itself.
void OpenCourseWindow(uint16_t artId, MapItem* map, const std::array<uint16_t, 6>& values) {
    (new CourseGump(0, 0, artId, map, values[0], values[1], values[2], values[3], values[4], values[5]))
        ->Link(nullptr);
}

void RebuildCourseMap(Gump* window) {
    if (auto* course = gump_cast<CourseGump>(window)) {
        course->RebuildMap();
    }
}

void SetCoursePinEditing(Gump* window, bool editing) {
    if (auto* course = gump_cast<CourseGump>(window)) {
        course->SetEditing(editing);
    }
}
