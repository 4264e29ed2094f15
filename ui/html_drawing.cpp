/*
 * Paints a document into a 16-bit buffer and answers questions about positions in it: its size,
 * the character under a point, the place of a caret. These paths ask LaidOut for glyphs already
 * broken into lines and turn line numbers into pixels by the fixed line height. Drawing also
 * leaves link rectangles and anchor heights behind in links_. Glyph shapes and advances follow the
 * text style pushed at that moment, so a run's style must be in place before its characters are
 * drawn. A layout must not be read after a request that differs from its own.
 */
#include "ui/html_document.h"
#include "ui/html_layout.h"
#include "ui/html_layout_cache.h"

#include "gfx/pixel_layout.h"
#include "resources/unicode_font.h"

#include <algorithm>

namespace {

// Sets one pushed text style at a time and puts the caller's back at the end.
class TextStyleScope {
  public:
    TextStyleScope() = default;
    TextStyleScope(const TextStyleScope&) = delete;
    TextStyleScope& operator=(const TextStyleScope&) = delete;
    ~TextStyleScope() {
        if (pushed_) {
            PopTextStyle();
        }
    }
    void Use(uint32_t style) {
        if (pushed_ && style == style_) {
            return;
        }
        if (pushed_) {
            PopTextStyle();
        }
        PushTextStyle(style);
        pushed_ = true;
        style_ = style;
    }

  private:
    bool pushed_ = false;
    uint32_t style_ = 0;
};

// Pixels of the buffer, every write held to the clip.
class Canvas {
  public:
    // The clip must already lie inside the buffer, as Set and Fill index rows without checking the
    // buffer's size; Draw cuts it beforehand.
    Canvas(const Bitmap16View& buffer, const Rect& clip) : buffer_(buffer), clip_(clip) {}
    bool Uses565() const { return buffer_.layout == PixelLayout::Rgb565; }
    uint16_t InLayout(int32_t colour555) const {
        const auto colour = static_cast<uint16_t>(colour555 & 0x7FFF);
        return Uses565() ? Convert555To565(colour) : colour;
    }
    void Set(int32_t x, int32_t y, uint16_t colour) const {
        if (clip_.Contains(x, y)) {
            buffer_.Row(y)[x] = colour;
        }
    }
    void Invert(const Rect& rect) const {
        const Rect inside = Intersect(rect, clip_);
        // In 5-5-5 the top bit stays clear: 0x001F becomes 0x7FE0. Inverting a pixel a second time
        // restores it.
        const uint16_t mask = Uses565() ? 0xFFFF : 0x7FFF;
        for (int32_t y = inside.top; y < inside.bottom; ++y) {
            for (int32_t x = inside.left; x < inside.right; ++x) {
                buffer_.Row(y)[x] = static_cast<uint16_t>(~buffer_.Row(y)[x] & mask);
            }
        }
    }
    void Fill(uint16_t colour) const {
        for (int32_t y = clip_.top; y < clip_.bottom; ++y) {
            std::fill(buffer_.Row(y) + clip_.left, buffer_.Row(y) + clip_.right, colour);
        }
    }
    const Rect& Clip() const { return clip_; }

  private:
    Bitmap16View buffer_;
    Rect clip_;
};

// Draws one glyph from its one-bit rows, highest bit leftmost, in one or two passes. Italic and
// bold come from the current text style, which the caller sets first; a character without a glyph
// draws nothing.
void DrawGlyph(const Canvas& canvas, char16_t character, int32_t penX, int32_t top, uint16_t colour,
               uint32_t viewFlags) {
    int32_t xOffset = 0, yOffset = 0, width = 0, height = 0;
    const uint8_t* bits = GetUnicodeGlyph(character, &xOffset, &yOffset, &width, &height);
    if (bits == nullptr) {
        return;
    }
    const bool italic = IsTextStyleItalic();
    const bool bold = IsTextStyleBold();
    const bool softEdge = GetUnicodeSoftEdge();
    // Halves all three channels in one shift; the mask removes the bit each would pass down to its
    // neighbour. In 5-6-5, 0xFFFF becomes 0x7BEF.
    const uint16_t half = static_cast<uint16_t>((colour >> 1) & (canvas.Uses565() ? 0x7BEF : HalfWhite));
    const int32_t rowBytes = (width + 7) / 8;
    // The shadow or outline goes first, so that the glyph's own ink lies over it.
    const bool edged = (viewFlags & (HtmlShadow | HtmlOutline)) != 0;
    for (int pass = edged ? 0 : 1; pass < 2; ++pass) {
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* rowBits = bits + static_cast<size_t>(row) * static_cast<size_t>(rowBytes);
            // The slant is made here: the bottom row stays put and the shift grows by a pixel
            // every two rows upwards. At height 12 the top row moves by 11 / 2 = 5.
            const int32_t lean = italic ? (height - row - 1) / 2 : 0;
            const int32_t y = top + yOffset + row;
            bool firstInk = true;
            for (int32_t column = 0; column < width; ++column) {
                if ((rowBits[column / 8] & (0x80 >> (column % 8))) == 0) {
                    continue;
                }
                const int32_t x = penX + xOffset + column + lean;
                if (pass == 0) {
                    for (int32_t extra = 0; extra <= (bold ? 1 : 0); ++extra) {
                        canvas.Set(x + extra + 1, y, 1);
                        canvas.Set(x + extra, y + 1, 1);
                        if ((viewFlags & HtmlOutline) != 0) {
                            canvas.Set(x + extra - 1, y, 1);
                            canvas.Set(x + extra, y - 1, 1);
                        }
                    }
                    continue;
                }
                // A soft edge halves only the first ink pixel of each row.
                const uint16_t ink = softEdge && firstInk ? half : colour;
                firstInk = false;
                canvas.Set(x, y, ink);
                if (bold) {
                    canvas.Set(x + 1, y, ink);
                }
            }
        }
    }
}

} // namespace

const HtmlLayout& HtmlDocument::LaidOut(const HtmlLayoutRequest& request) const {
    if (layoutCache_ == nullptr) {
        layoutCache_ = std::make_unique<HtmlLayoutCache>();
    }
    return layoutCache_->LayOut(runs_, flags_, request);
}

// Lays out for the width of the cut clip, so a narrower clip can wrap the text anew instead of
// cutting it off. The height returned covers the whole document, not just the lines painted.
int32_t HtmlDocument::Draw(const Bitmap16View& buffer, std::optional<Rect> clip, int32_t scroll,
                           int32_t selectionStart, int32_t selectionEnd, bool fill) {
    // Cleared before the early return, so a draw that paints nothing leaves no rectangles of an
    // earlier picture.
    for (HtmlLink& link : links_) {
        link.rects.clear();
    }
    if (!AreUnicodeFontsLoaded() || buffer.IsEmpty()) {
        return 0;
    }
    const Rect area = Intersect(clip.value_or(buffer.Bounds()), buffer.Bounds());
    const Canvas canvas(buffer, area.IsEmpty() ? Rect{} : area);
    if (fill) {
        canvas.Fill(canvas.InLayout(backgroundColour));
    }
    const HtmlLayout& layout = LaidOut({.left = area.left + margins[3], .right = area.right - margins[1]});
    const int32_t firstTop = area.top + margins[0] - scroll;
    const auto lineTop = [&](int32_t line) { return firstTop + line * HtmlLineHeight; };

    // Anchors: the document y of the line each link starts on.
    for (size_t r = 0; r < layout.runStyles.size(); ++r) {
        const int32_t link = runs_[r].link;
        // Several runs can share a link: the first in document order sets the height, and later
        // ones find it no longer -1.
        if (link < 0 || static_cast<size_t>(link) >= links_.size() ||
            links_[static_cast<size_t>(link)].firstLineY != -1) {
            continue;
        }
        // An empty run at the very end points past the last glyph and takes the last line.
        const size_t first = layout.runFirstGlyph[r];
        const int32_t line = first < layout.glyphs.size() ? layout.glyphs[first].line
                                                          : static_cast<int32_t>(layout.lines.size()) - 1;
        links_[static_cast<size_t>(link)].firstLineY = margins[0] + std::max(line, 0) * HtmlLineHeight;
    }

    std::vector<char> visited(links_.size(), 0);
    for (size_t l = 0; l < links_.size(); ++l) {
        visited[l] = links_[l].visited || TheVisitedLinkRing().Contains(links_[l].href) ? 1 : 0;
    }
    // Black ink is drawn in the darkest colour that shows: a pixel of value 0 is see-through, and
    // the window under the view would show in the letters' shape.
    const auto inked = [](uint16_t colour) { return colour != 0 ? colour : uint16_t{1}; };
    const auto colourOf = [&](size_t run) {
        const HtmlRun& source = runs_[run];
        // The style bit decides on link colours, not the link index; an index out of range counts
        // as not visited.
        if ((layout.runStyles[run] & HtmlStyleLink) != 0) {
            const bool seen = source.link >= 0 && static_cast<size_t>(source.link) < visited.size() &&
                              visited[static_cast<size_t>(source.link)] != 0;
            return inked(canvas.InLayout(seen ? visitedLinkColour : linkColour));
        }
        return inked(canvas.InLayout(source.colour == -1 ? textColour : source.colour));
    };

    // Either order works and the upper end is left out: 2 and 5, or 5 and 2, invert glyphs 2, 3
    // and 4.
    const int32_t low = std::min(selectionStart, selectionEnd);
    const int32_t high = std::max(selectionStart, selectionEnd);
    TextStyleScope style;
    for (size_t lineIndex = 0; lineIndex < layout.lines.size(); ++lineIndex) {
        const HtmlLayoutLine& line = layout.lines[lineIndex];
        const int32_t top = lineTop(static_cast<int32_t>(lineIndex));
        // Lines outside the area are passed over, so their links get no rectangles in this draw.
        if (top >= area.bottom || top + HtmlLineHeight <= area.top) {
            continue;
        }
        int32_t segmentStart = line.x;
        int32_t segmentRun = -1;
        // Ends the stretch of one run on this line and adds its box if the run belongs to a link.
        // A link run wrapped over three lines gets three boxes; those past HtmlMaxLinkRects are
        // left out.
        const auto closeSegment = [&](int32_t endX) {
            if (segmentRun < 0) {
                return;
            }
            const int32_t link = runs_[static_cast<size_t>(segmentRun)].link;
            if (link >= 0 && static_cast<size_t>(link) < links_.size() && endX > segmentStart) {
                std::vector<Rect>& rects = links_[static_cast<size_t>(link)].rects;
                if (rects.size() < static_cast<size_t>(HtmlMaxLinkRects)) {
                    rects.push_back({segmentStart, top, endX, top + HtmlLineHeight});
                }
            }
        };
        int32_t x = line.x;
        for (size_t k = line.begin; k < line.end; ++k) {
            const HtmlLayoutGlyph& glyph = layout.glyphs[k];
            if (glyph.run != segmentRun) {
                closeSegment(x);
                segmentRun = glyph.run;
                segmentStart = x;
                style.Use(layout.runStyles[static_cast<size_t>(glyph.run)]);
            }
            // The space a line was broken at is neither painted nor underlined, but keeps its
            // advance, so a selection still covers it.
            const bool dropped = line.dropsLastSpace && k + 1 == line.end;
            if (!dropped) {
                const uint16_t colour = colourOf(static_cast<size_t>(glyph.run));
                if (glyph.character != u' ') {
                    DrawGlyph(canvas, glyph.character, x, top, colour, flags_);
                }
                if (IsTextStyleUnderlined()) {
                    for (int32_t u = x; u < x + glyph.advance; ++u) {
                        canvas.Set(u, top + UnicodeUnderlineRow, colour);
                    }
                }
            }
            const auto index = static_cast<int32_t>(k);
            if (index >= low && index < high) {
                canvas.Invert({x, top, x + glyph.advance, top + HtmlLineHeight});
            }
            // On a glyph the selection has already inverted, this column turns back and so stays
            // visible as a caret.
            if (index == selectionStart) {
                canvas.Invert({x, top, x + 1, top + HtmlLineHeight});
            }
            x += glyph.advance;
        }
        closeSegment(x);
        if (line.ellipsis && line.end < layout.glyphs.size()) {
            const HtmlLayoutGlyph& cut = layout.glyphs[line.end];
            // The dots take the style of the first glyph cut off, in which the line breaker also
            // measured them.
            style.Use(layout.runStyles[static_cast<size_t>(cut.run)]);
            const uint16_t colour = colourOf(static_cast<size_t>(cut.run));
            for (int dot = 0; dot < 3; ++dot) {
                DrawGlyph(canvas, u'.', x, top, colour, flags_);
                x += HtmlAdvance(u'.');
            }
        }
    }
    const int32_t height =
        margins[0] + margins[2] + static_cast<int32_t>(layout.lines.size()) * HtmlLineHeight;
    // A caret after the last character. Its own layout replaces the one kept, so `layout` is not read
    // after this.
    const auto count = static_cast<int32_t>(layout.glyphs.size());
    // The loop above meets only indexes below count. On a read-only document CaretPosition returns
    // false and no caret is drawn here.
    if (selectionStart >= 0 && selectionStart == count) {
        int32_t caretX = 0, caretY = 0;
        const Rect content = area;
        if (CaretPosition(count, &caretX, &caretY, content, scroll)) {
            canvas.Invert({caretX, caretY, caretX + 1, caretY + HtmlLineHeight});
        }
    }
    return height;
}

void HtmlDocument::Measure(int32_t width, int32_t* outWidth, int32_t* outHeight, int32_t firstLineX,
                           int32_t skip, bool mask) const {
    int32_t measuredWidth = 0, measuredHeight = 0;
    if (AreUnicodeFontsLoaded()) {
        const HtmlLayout& layout = LaidOut({.left = margins[3],
                                            .right = width - margins[1],
                                            .firstLineX = firstLineX,
                                            .skip = static_cast<size_t>(std::max(skip, 0)),
                                            .mask = mask});
        for (const HtmlLayoutLine& line : layout.lines) {
            // Alignment moves a line but does not widen the document.
            measuredWidth = std::max(measuredWidth, line.x - line.alignmentShift + line.width);
        }
        measuredHeight = margins[0] + static_cast<int32_t>(layout.lines.size()) * HtmlLineHeight + margins[2];
    }
    if (outWidth != nullptr) {
        *outWidth = measuredWidth;
    }
    if (outHeight != nullptr) {
        *outHeight = measuredHeight;
    }
}

// Works on the first run alone, so a glyph index is also an index into that run's text. A point
// right of a line gives the index at its end; one above the text or below the last line gives -1.
int32_t HtmlDocument::CharIndexAtPoint(int32_t x, int32_t y, const Rect& content, int32_t scroll) const {
    if ((flags_ & HtmlReadOnly) != 0 || runs_.empty() || !AreUnicodeFontsLoaded()) {
        return -1;
    }
    const HtmlLayout& layout = LaidOut(
        {.left = content.left + margins[3], .right = content.right - margins[1], .firstRunOnly = true});
    const int32_t top = content.top + margins[0] - scroll;
    // Tested before the division, which rounds towards zero: a point 5 pixels above the text would
    // give -5 / 18 = 0 and hit the first line.
    if (y < top || layout.lines.empty()) {
        return -1;
    }
    const auto lineIndex = static_cast<size_t>((y - top) / HtmlLineHeight);
    if (lineIndex >= layout.lines.size()) {
        return -1;
    }
    const HtmlLayoutLine& line = layout.lines[lineIndex];
    for (size_t k = line.begin; k < line.end; ++k) {
        if (x < layout.glyphs[k].x + layout.glyphs[k].advance) {
            return static_cast<int32_t>(k);
        }
    }
    // Behind a dropped space, line.end is already the first character of the next line, so the
    // space itself is returned to keep the caret on this one. A line closed by a line feed ends at
    // that line feed, which is placed on the same line.
    return static_cast<int32_t>(line.dropsLastSpace && line.end > line.begin ? line.end - 1 : line.end);
}

bool HtmlDocument::CaretPosition(int32_t index, int32_t* x, int32_t* y, const Rect& content,
                                 int32_t scroll) const {
    if ((flags_ & HtmlReadOnly) != 0 || runs_.empty() || index < 0 || !AreUnicodeFontsLoaded()) {
        return false;
    }
    const HtmlLayout& layout = LaidOut(
        {.left = content.left + margins[3], .right = content.right - margins[1], .firstRunOnly = true});
    if (layout.lines.empty()) {
        return false;
    }
    const int32_t top = content.top + margins[0] - scroll;
    const auto count = static_cast<int32_t>(layout.glyphs.size());
    int32_t caretX = layout.lines.front().x;
    int32_t line = 0;
    if (index < count) {
        caretX = layout.glyphs[static_cast<size_t>(index)].x;
        line = layout.glyphs[static_cast<size_t>(index)].line;
    } else if (count > 0) {
        const HtmlLayoutGlyph& last = layout.glyphs.back();
        if (last.character == u'\n' && (flags_ & HtmlSingleLine) == 0) {
            // After a closing line feed the caret opens the next line.
            line = static_cast<int32_t>(layout.lines.size());
            caretX = layout.left + runs_.front().indent;
        } else {
            const HtmlLayoutLine& lastLine = layout.lines.back();
            line = static_cast<int32_t>(layout.lines.size()) - 1;
            caretX = lastLine.x;
            for (size_t k = lastLine.begin; k < lastLine.end; ++k) {
                caretX += layout.glyphs[k].advance;
            }
        }
    }
    if (x != nullptr) {
        *x = caretX;
    }
    if (y != nullptr) {
        *y = top + line * HtmlLineHeight;
    }
    return true;
}
