/*
 * Draws name plates over objects, keeps them in place and sorts mouse input into drags, single
 * clicks and double clicks. A plate holds its object's serial and looks the object up each time,
 * because the object may disappear first. Each draw checks the position before painting. Presses,
 * drags, releases and idle calls share one click state, and the outcome goes to the current name
 * plate actions.
 */
#include "view/name_plate_gump.h"
#include "view/name_plate_actions.h"

#include "core/ticks.h"
#include "core/wide_text.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/all_names_overlay.h"
#include "ui/gump_art_drawing.h"
#include "ui/mouse_capture.h"
#include "view/mobile_looks.h"
#include "view/world_view_frame.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t FirstFrameArt = 9400;
constexpr int32_t NameFont = 1;
constexpr int32_t TextMargin = 5;
constexpr int32_t DragThreshold = 4;
constexpr uint16_t TextColour = 0x7FFF;
constexpr size_t MostPlates = 100;

constexpr ResizePicArts FrameArts{FirstFrameArt,     FirstFrameArt + 1, FirstFrameArt + 2,
                                  FirstFrameArt + 3, FirstFrameArt + 4, FirstFrameArt + 5,
                                  FirstFrameArt + 6, FirstFrameArt + 7, FirstFrameArt + 8};

bool TargetingCursorUp() {
    return GetCursorKind() == CursorKindTargeting;
}

struct Measured {
    int32_t width = 0;
    int32_t height = 0;
    int32_t third = 0;
};

Measured Measure(const UnicodeTextState& font, const std::u16string& text) {
    Measured size;
    MeasureUnicodeText(font, text.c_str(), &size.width, &size.height, &size.third);
    return size;
}

// Compares world pixel rectangles with the view; a rectangle that merely touches an edge still
// counts as in view.
bool InView(const Rect& rect) {
    const Point topLeft = ViewTopLeft();
    const WorldViewFrameState& frame = TheWorldViewFrame();
    return rect.right >= topLeft.x && rect.left <= topLeft.x + frame.viewWidth && rect.bottom >= topLeft.y &&
           rect.top <= topLeft.y + frame.viewHeight;
}

} // namespace

// Shortens until the text measures at most 137 pixels, the plate width less the margin. Ten units
// first become six plus the dots, then five plus the dots, always cut from the original so that
// the dots don't pile up. It stops at one unit plus the dots, even if that is still too wide.
std::u16string ShortenToPlate(const UnicodeTextState& font, std::u16string text) {
    auto length = static_cast<int32_t>(text.size());
    const std::u16string original = text;
    while (Measure(font, text).width > NamePlateGump::PlateWidth - TextMargin && length >= 5) {
        text = original.substr(0, static_cast<size_t>(length - 4)) + u"...";
        --length;
    }
    return text;
}

NamePlateGump::NamePlateGump(DynamicObject* object) : Gump(0, 0, nullptr, 1, PlateWidth, PlateHeight) {
    AddKind(GumpKind::NamePlateGump);
    serial_ = object->Serial();
    object->namePlate = this;
    if (CreateLayerPicture(0) == nullptr) {
        return;
    }
    DrawResizePic(0, 0, PlateWidth, PlateHeight, FrameArts, false, 0, 0);
    // A mobile's plate gets its frame hued by notoriety and stays without text until
    // SetNamePlateText supplies the name; only other objects have their text set here.
    if (object->IsMobile()) {
        PacketWriter packet;
        BuildNameRequestPacket(packet, serial_);
        SendPacket(packet);
        DrawResizePic(0, 0, PlateWidth, PlateHeight, FrameArts, false,
                      GetNotorietyHue(static_cast<Mobile*>(object)), 0);
        return;
    }
    SetText(object->GetDisplayName());
}

NamePlateGump::~NamePlateGump() {
    Forget();
}

void NamePlateGump::OnClosing() {
    Forget();
}

// Runs from both closing and destruction, so the flag lets the work happen once. The object's link
// is cleared only if it still points to this plate, which keeps a newer plate's link intact.
void NamePlateGump::Forget() {
    if (forgotten_) {
        return;
    }
    forgotten_ = true;
    if (DynamicObject* object = Object(); object != nullptr && object->namePlate.Get() == this) {
        object->namePlate.Reset();
    }
    RemoveNamePlateGump(serial_, this);
}

DynamicObject* NamePlateGump::Object() const {
    return FindObjectBySerial(serial_);
}

void NamePlateGump::SetText(std::string_view text) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Wide text needs one unit per byte and the terminator.
    std::u16string wide(text.size() + 1, u'\0');
    const std::string narrow(text);
    WidenText(wide.data(), narrow.c_str());
    // Drops the zeros after the text, since ShortenToPlate counts units by the string's size.
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    const UnicodeTextState font = UnicodeTextInFont(NameFont);
    const std::u16string shown = ShortenToPlate(font, wide);
    const Measured size = Measure(font, shown);
    Painter painter(picture->View());
    painter.SetClip({0, 0, PlateWidth, PlateHeight});
    // Centres the text: a width of 100 starts at (142 - 100) / 2 = 21.
    DrawUnicodeText(painter, font, shown.c_str(), (PlateWidth - size.width) / 2,
                    (PlateHeight - size.height) / 2 + 1 + size.third, TextColour);
}

// Centres the plate above the object's rectangle, converting world pixels to client pixels.
// Leaving the view closes the plate in either case; the argument only decides whether a missing
// object does too.
NamePlateGump::Placement NamePlateGump::Anchor(bool closeWhenGone) {
    const DynamicObject* object = Object();
    if (object == nullptr) {
        if (closeWhenGone) {
            Close();
        }
        return Placement::Gone;
    }
    const Rect& rect = object->bounds;
    if (!InView(rect)) {
        Close();
        return Placement::Gone;
    }
    const Point topLeft = ViewTopLeft();
    // For a rectangle from 100 to 144 the middle is 122, so the plate starts at 51 before the view
    // and game area offsets are applied.
    const int32_t x =
        (rect.left + rect.right) / 2 - PlateWidth / 2 - topLeft.x + TheDisplayGeometry().GameAreaOffset.x;
    const int32_t y = rect.top - PlateHeight - topLeft.y + TheDisplayGeometry().GameAreaOffset.y;
    if (x == Left() && y == Top()) {
        return Placement::InPlace;
    }
    MoveTo(x, y, false);
    return Placement::Moved;
}

void NamePlateGump::FollowObject() {
    Anchor(false);
}

// Paints only when the plate already stands in the right place. After a move this call paints
// nothing, and a later draw finds it in place.
void NamePlateGump::Draw(Painter& painter) {
    if (Anchor(true) == Placement::InPlace) {
        Gump::Draw(painter);
    }
}

// The click state is 0 when no click is pending, 1 after a first press and 2 when a second press
// arrives while the first is still pending. Only the first press sets the time that OnIdle
// measures from.
void NamePlateGump::OnLButtonDown(int32_t x, int32_t y) {
    pressed_ = true;
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        pressTime_ = CurrentTick();
    }
    pressX_ = x;
    pressY_ = y;
}

void NamePlateGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_ || clickState_ <= 0) {
        return;
    }
    // Movement of 4 pixels on both axes is still a click; 5 on either one starts a drag.
    if (std::abs(x - pressX_) <= DragThreshold && std::abs(y - pressY_) <= DragThreshold) {
        return;
    }
    // Marks the press as used up, so that the release doesn't also act as a click.
    dragged_ = true;
    clickState_ = 0;
    DynamicObject* object = Object();
    if (object == nullptr) {
        Close();
        return;
    }
    TheNamePlateActions().DragObject(object);
}

// Completes a single click once the double click time has passed without a second press. If the
// button is still held by then, the press is marked as used and its release does nothing.
void NamePlateGump::OnIdle() {
    if (clickState_ != 1 ||
        ElapsedTicks(CurrentTick(), pressTime_) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    clickState_ = 0;
    if (pressed_) {
        dragged_ = true;
        return;
    }
    if (TargetingCursorUp()) {
        TheNamePlateActions().DeliverTarget(Object());
    } else {
        TheNamePlateActions().RequestContextMenu(serial_);
    }
}

void NamePlateGump::OnLButtonUp(int32_t, int32_t) {
    BringToFront(false);
    pressed_ = false;
    if (dragged_) {
        dragged_ = false;
        clickState_ = 0;
    } else if (clickState_ == 2) {
        clickState_ = 0;
        DynamicObject* object = Object();
        if (object == nullptr) {
            ReleaseMouseCapture(this);
            Close();
            return;
        }
        // With a targeting cursor a first click is delivered at release. Otherwise state 1 is left
        // as it is, and OnIdle asks for the context menu when no second press follows.
        TheNamePlateActions().DoubleClickObject(object);
    } else if (clickState_ == 0 || TargetingCursorUp()) {
        clickState_ = 0;
        if (TargetingCursorUp()) {
            TheNamePlateActions().DeliverTarget(Object());
        } else {
            TheNamePlateActions().RequestContextMenu(serial_);
        }
    }
    ReleaseMouseCapture(this);
}

void NamePlateGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

void NamePlateGump::OnMouseHover(int32_t, int32_t) {
    if (TargetingCursorUp()) {
        SetCursorKind(CursorKindTargeting);
    } else {
        RestoreDefaultCursor(0);
    }
}

void SetNamePlateText(uint32_t serial, std::string_view name) {
    if (auto* plate = gump_cast<NamePlateGump>(FindNamePlateGump(serial))) {
        plate->SetText(name);
    }
}

// Sorts by link sequence, highest first, before cutting to 100, so that the mobiles linked
// earliest are the ones left without a plate.
std::vector<std::pair<uint32_t, Gump*>> NamePlatesForVisibleMobiles() {
    std::vector<Mobile*> shown;
    for (Mobile& mobile : TheWorldModel().mobiles) {
        if (mobile.inCell && InView(mobile.bounds)) {
            shown.push_back(&mobile);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const Mobile* a, const Mobile* b) { return a->linkSequence > b->linkSequence; });
    if (shown.size() > MostPlates) {
        shown.resize(MostPlates);
    }
    std::vector<std::pair<uint32_t, Gump*>> plates;
    for (Mobile* mobile : shown) {
        auto* plate = new NamePlateGump(mobile);
        plate->Link(nullptr);
        // Plates are constructed at (0, 0), so each is moved over its mobile here rather than
        // waiting for its first draw.
        plate->FollowObject();
        plates.emplace_back(mobile->Serial(), plate);
    }
    return plates;
}
