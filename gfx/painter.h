#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/geometry.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"

#include <algorithm>
#include <cstdint>

// Draws into one bitmap view with its own state: the clip rectangle, the hue ramp, the blend table,
// the stipple phase and the layout the span painters work in. Positions are drawing coordinates:
// the target's pixel (0, 0) lies at the origin, so a view of part of a picture is drawn into with
// the picture's own coordinates. Nothing is ever painted outside the clip, and the clip never
// reaches outside the target. A painter is cheap to make: one per drawing pass or picture.
class Painter {
  public:
    // The clip starts as the whole target, the span layout as the target's.
    explicit Painter(const Bitmap16View& target, Point origin = {});

    const Bitmap16View& Target() const { return target_; }
    const Rect& Clip() const { return clip_; }
    // Cut to the target.
    void SetClip(const Rect& clip);
    // A copy of this painter, with its state, whose clip is cut to the rectangle as well.
    Painter ClippedTo(const Rect& rect) const {
        Painter cut = *this;
        cut.clip_ = Intersect(clip_, rect);
        return cut;
    }
    // A rectangle of drawing coordinates in the target's own coordinates.
    Rect ToTarget(const Rect& rect) const { return rect.Translated(-origin_.x, -origin_.y); }

    SpanState& Span() { return span_; }
    const SpanState& Span() const { return span_; }
    // The hue painters' ramp: a hue table entry (not a hue number); an entry outside the table reads
    // entry 0.
    void SetHue(int32_t entry) { span_.hueRamp = HueRamp(entry); }
    // Makes the table of (mode & 15) the blend painters' table and returns mode & 15.
    int SelectShadeTable(int mode);

    // The image with its top-left at (x, y); no image draws nothing.
    void DrawRle(SpanRoutine routine, const RleImage* image, int32_t x, int32_t y);
    // Every row of the source through the routine, its top-left at (x, y).
    void DrawBitmap(SpanRoutine routine, const ConstBitmap16View& source, int32_t x, int32_t y);
    void FillRect(const Rect& rect, uint16_t colour);

    // DrawRle and DrawBitmap with any routine called as (destination, source, count) that brings its
    // own state, such as a SpanPainter.
    template <typename Routine>
    void PaintRle(Routine span, const RleImage* image, int32_t x, int32_t y) const;
    template <typename Routine>
    void PaintBitmap(Routine span, const ConstBitmap16View& source, int32_t x, int32_t y) const;

    // For code that works on pixels itself. The columns and rows of a width x height block placed at
    // (x, y) that lie inside the clip, in the block's own coordinates; empty when none do.
    Rect VisiblePart(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // The target's pixels under the rectangle, cut to the clip.
    Bitmap16View TargetArea(const Rect& rect) const { return target_.Area(ToTarget(Intersect(rect, clip_))); }
    // The target pixel at (x, y), or null outside the clip.
    uint16_t* PixelAt(int64_t x, int64_t y) const {
        if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) {
            return nullptr;
        }
        return target_.pixels + (y * target_.stride + x - originIndex_);
    }

    // The routine on this painter's state, called as (destination, source, count).
    auto Bind(SpanRoutine routine) {
        return [this, routine](uint16_t* destination, const uint16_t* source, int32_t count) {
            routine(span_, destination, source, count);
        };
    }

  private:
    Bitmap16View target_;
    Point origin_;
    // Where the origin falls in the target's rows, so that a pixel is found with one multiplication.
    int64_t originIndex_ = 0;
    Rect clip_;
    SpanState span_;
};

// Holds a painter's span layout for a scope (art is stored as 555) and puts the previous layout back
// after it; without a painter, the default painter state's.
class ScopedPainterLayout {
  public:
    ScopedPainterLayout(Painter& painter, PixelLayout layout);
    explicit ScopedPainterLayout(PixelLayout layout);
    ~ScopedPainterLayout() { layout_ = previous_; }
    ScopedPainterLayout(const ScopedPainterLayout&) = delete;
    ScopedPainterLayout& operator=(const ScopedPainterLayout&) = delete;

  private:
    PixelLayout& layout_;
    PixelLayout previous_;
};

inline void Painter::DrawRle(SpanRoutine routine, const RleImage* image, int32_t x, int32_t y) {
    PaintRle(Bind(routine), image, x, y);
}

inline void Painter::DrawBitmap(SpanRoutine routine, const ConstBitmap16View& source, int32_t x, int32_t y) {
    PaintBitmap(Bind(routine), source, x, y);
}

inline Rect Painter::VisiblePart(int32_t x, int32_t y, int32_t width, int32_t height) const {
    // 64-bit, so that far-away positions never wrap around.
    const auto cut = [](int64_t value, int32_t size) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max(size, 0)));
    };
    return {cut(int64_t{clip_.left} - x, width), cut(int64_t{clip_.top} - y, height),
            cut(int64_t{clip_.right} - x, width), cut(int64_t{clip_.bottom} - y, height)};
}

template <typename Routine>
void Painter::PaintRle(Routine span, const RleImage* image, int32_t x, int32_t y) const {
    if (image == nullptr) {
        return;
    }
    const Rect part = VisiblePart(x, y, image->Width(), image->Height());
    if (part.IsEmpty()) {
        return;
    }
    // Locals, which the routine's calls cannot change, so they stay in registers.
    uint16_t* const pixels = target_.pixels;
    const int64_t stride = target_.stride;
    const int64_t targetX = int64_t{x} - origin_.x;
    const int64_t targetY = int64_t{y} - origin_.y;
    for (int32_t row = part.top; row < part.bottom; ++row) {
        // The row's column 0 may lie left of the target; every painted column lies inside it.
        const int64_t rowStart = (targetY + row) * stride + targetX;
        RleImage::RowRuns runs = image->Row(row);
        RleImage::Run run;
        int64_t column = 0;
        while (runs.Next(run)) {
            column += run.skip;
            const int64_t runEnd = column + run.count;
            const int64_t paintFrom = std::max<int64_t>(column, part.left);
            const int64_t paintTo = std::min<int64_t>(runEnd, part.right);
            if (paintTo > paintFrom) {
                span(pixels + (rowStart + paintFrom), run.pixels + (paintFrom - column),
                     static_cast<int32_t>(paintTo - paintFrom));
            }
            column = runEnd;
            if (column >= part.right) {
                break;
            }
        }
    }
}

template <typename Routine>
void Painter::PaintBitmap(Routine span, const ConstBitmap16View& source, int32_t x, int32_t y) const {
    if (source.IsEmpty()) {
        return;
    }
    const Rect part = VisiblePart(x, y, source.width, source.height);
    if (part.IsEmpty()) {
        return;
    }
    // Locals, as in PaintRle.
    uint16_t* const pixels = target_.pixels;
    const int64_t stride = target_.stride;
    const int64_t targetX = int64_t{x} - origin_.x;
    const int64_t targetY = int64_t{y} - origin_.y;
    const ConstBitmap16View rows = source;
    for (int32_t row = part.top; row < part.bottom; ++row) {
        const int64_t rowStart = (targetY + row) * stride + targetX;
        span(pixels + (rowStart + part.left), rows.Row(row) + part.left, part.Width());
    }
}
