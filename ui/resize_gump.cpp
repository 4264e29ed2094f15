/*
 * Shows an outline that follows the mouse and gives its final size to the owner on release. The
 * constructor makes four line gumps at the maximum size and takes the mouse capture; each drag
 * then goes through SetSize, which limits the size and redraws the lines. The release resizes the
 * owner, if there is one to be had, and closes the outline.
 */
#include "ui/resize_gump.h"

#include "ui/dumb_gump.h"
#include "ui/mouse_capture.h"

#include <algorithm>

namespace {

constexpr uint16_t White = 0x7FFF;

// Odd values go up by one: 101 becomes 102, while 100 stays.
int32_t MadeEven(int32_t value) {
    return value + (value & 1);
}

void StrokeLine(DumbGump& line, int32_t width, int32_t height) {
    Image16* picture = line.Picture();
    if (picture == nullptr) {
        return;
    }
    // Cleared whole, or a shortened line would keep its old end. A picture 300 wide stroked to 256
    // keeps 0 in columns 256 to 299.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    for (int32_t y = 0; y < std::min<int32_t>(height, picture->height); ++y) {
        for (int32_t x = 0; x < std::min<int32_t>(width, picture->width); ++x) {
            picture->pixels[static_cast<size_t>(y) * picture->width + static_cast<size_t>(x)] = White;
        }
    }
}

} // namespace

ResizeGump::ResizeGump(int32_t x, int32_t y, int32_t currentWidth, int32_t currentHeight,
                       int32_t minimumWidth, int32_t minimumHeight, int32_t maximumWidth,
                       int32_t maximumHeight, Gump* owner, int32_t ownerFlag, int32_t pressX, int32_t pressY)
    : Gump(x, y, nullptr, 0, MadeEven(maximumWidth), maximumHeight), minimumWidth_(MadeEven(minimumWidth)),
      minimumHeight_(minimumHeight), maximumWidth_(MadeEven(maximumWidth)), maximumHeight_(maximumHeight),
      owner_(owner), ownerFlag_(ownerFlag) {
    SetTypeName("resize gump");
    SetClosedByCloseAll(false);
    // The inner std::max keeps std::clamp's limits in order when the maximum is below the minimum;
    // the minimum then wins.
    currentWidth_ = MadeEven(std::clamp(currentWidth, minimumWidth_, std::max(minimumWidth_, maximumWidth_)));
    currentHeight_ = std::clamp(currentHeight, minimumHeight_, std::max(minimumHeight_, maximumHeight_));
    struct LinePlace {
        int32_t x, y, width, height, kind;
    };
    // Top, right, bottom, left: SetSize picks the lines by this order.
    const LinePlace places[4] = {{0, 0, maximumWidth_, 2, 1},
                                 {currentWidth_ - 2, 0, 2, maximumHeight_, 2},
                                 {0, currentHeight_ - 2, maximumWidth_, 2, 3},
                                 {0, 0, 2, maximumHeight_, 4}};
    for (size_t i = 0; i < lines_.size(); ++i) {
        const LinePlace& place = places[i];
        lines_[i] = new DumbGump(place.x, place.y, place.width, place.height, place.kind, nullptr, -1);
        lines_[i]->Link(this);
    }
    // The press point serves as a size, as the drag points do. This also strokes the lines for the
    // first time.
    SetSize(pressX, pressY);
    SetMouseCapture(this);
}

void ResizeGump::SetSize(int32_t width, int32_t height) {
    previousWidth_ = currentWidth_;
    previousHeight_ = currentHeight_;
    // With limits 100 and 300, a width of 255 becomes 256 and 350 becomes 300. The limits are even
    // themselves, so rounding cannot pass them.
    currentWidth_ = MadeEven(std::clamp(width, minimumWidth_, std::max(minimumWidth_, maximumWidth_)));
    currentHeight_ = std::clamp(height, minimumHeight_, std::max(minimumHeight_, maximumHeight_));
    DumbGump& top = *lines_[0];
    DumbGump& right = *lines_[1];
    DumbGump& bottom = *lines_[2];
    DumbGump& left = *lines_[3];
    StrokeLine(top, currentWidth_, 2);
    // Only the right and bottom lines move; the top and left ones stay at 0 and change length.
    right.MoveTo(currentWidth_ - 2, 0, false);
    StrokeLine(right, 2, currentHeight_);
    bottom.MoveTo(0, currentHeight_ - 2, false);
    StrokeLine(bottom, currentWidth_, 2);
    StrokeLine(left, 2, currentHeight_);
}

void ResizeGump::SaveUnder(Painter& painter, const Bitmap16View& saveArea) {
    for (DumbGump* line : lines_) {
        line->SaveUnder(painter, saveArea);
    }
}

void ResizeGump::Draw(Painter& painter) {
    for (DumbGump* line : lines_) {
        line->Draw(painter);
    }
}

void ResizeGump::OnMouseDrag(int32_t x, int32_t y) {
    SetSize(x, y);
}

void ResizeGump::OnLButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    if (Gump* owner = owner_.Get()) {
        // Uses the size from the last SetSize; the release point itself is ignored.
        owner->Resize(currentWidth_, currentHeight_, ownerFlag_);
    }
    Close();
}
