/*
 * Turns runs of styled text into glyphs with advances, lines and pixel positions. First each run
 * is given its final style and measured character by character under it; then the line breaker
 * closes lines in one pass over the glyphs; last, each glyph is given its x and line. The advances
 * depend on the text style pushed at the time, so measuring sits between a push and its pop. The
 * breaker reads the glyphs and run styles already in the layout, so these must be filled, from the
 * same runs, before lines are broken.
 */
#include "ui/html_layout.h"

#include "core/line_break.h"
#include "resources/unicode_font.h"

#include <algorithm>

namespace {

constexpr uint32_t BigStyles = TextStyleBig;

int32_t RunWidth(const std::u16string& text, uint32_t style, bool mask) {
    PushTextStyle(style);
    int32_t width = 0;
    for (const char16_t c : text) {
        if (c != u'\n') {
            width += HtmlAdvance(mask ? u'*' : c);
        }
    }
    PopTextStyle();
    return width;
}

// Shrinking runs too long for one line: big to normal, then normal to small.
uint32_t ShrunkStyle(const HtmlRun& run, int32_t available, bool mask) {
    uint32_t style = run.style;
    const int32_t room = available - run.indent;
    if (RunWidth(run.text, style, mask) <= room) {
        return style;
    }
    const bool wasBig = (style & BigStyles) != 0;
    style &= ~BigStyles;
    // A run that was not big has just been measured as too wide, so it goes straight to small.
    // With indent 20 and 200 available the room is 180: a big run 170 wide as normal stays normal,
    // one of 190 turns small. The small width is not measured again.
    if (!wasBig || RunWidth(run.text, style, mask) > room) {
        style |= TextStyleSmall;
    }
    return style;
}

class LineBreaker {
  public:
    LineBreaker(HtmlLayout& layout, const std::vector<HtmlRun>& runs, uint32_t flags)
        : layout_(layout), runs_(runs), glyphs_(layout.glyphs), flags_(flags) {}

    void Run(int32_t firstLineX) {
        const bool ignoreLineFeeds = (flags_ & HtmlSingleLine) != 0;
        const bool wrap = (flags_ & (HtmlSingleLine | HtmlNoWrap | HtmlEllipsis)) == 0;
        const bool ellipsis = (flags_ & HtmlEllipsis) != 0;
        const size_t count = glyphs_.size();
        // pen_ counts from the line's left, so a first line asked to start at 50 with its left at
        // 10 begins with 40 used up.
        firstLineShift_ = firstLineX > 0 ? firstLineX - LeftOf(0) : 0;
        pen_ = firstLineShift_;
        for (size_t k = 0; k < count; ++k) {
            const char16_t c = glyphs_[k].character;
            if (c == u'\n') {
                if (ignoreLineFeeds) {
                    continue;
                }
                if (k == 0) {
                    // A line feed that opens the document does not move down.
                    begin_ = 1;
                    pen_ = 0;
                    continue;
                }
                Close(cut_ != SIZE_MAX ? cut_ : k, false);
                begin_ = k + 1;
                continue;
            }
            // Text behind a cut is passed over up to the next line feed, which is why line feeds
            // are tested first.
            if (cut_ != SIZE_MAX) {
                continue;
            }
            const int32_t limit = layout_.right - LeftOf(begin_);
            // The line is cut once this and the next two characters would reach the limit: at
            // limit 100 and pen 80, three of 7 make 101.
            if (ellipsis && pen_ + WidthOfNextChars(k) >= limit) {
                cut_ = k;
                PushTextStyle(layout_.runStyles[static_cast<size_t>(glyphs_[k].run)]);
                dots_ = 3 * HtmlAdvance(u'.');
                PopTextStyle();
                continue;
            }
            // A break is tested at the start of a piece with the piece's full width: at limit 100
            // and pen 60, one of 45 moves down. As k must be past begin_, a piece wider than the
            // line stays on a line of its own and sticks out.
            if (wrap && k > begin_ && CanBreakLineBetween(glyphs_[k - 1].character, c) &&
                pen_ + WidthToNextBreak(k) >= limit) {
                Close(k, glyphs_[k - 1].character == u' ');
                begin_ = k;
            }
            pen_ += glyphs_[k].advance;
        }
        // A line feed that ends the document opens no empty line below it.
        if (begin_ < count || layout_.lines.empty() || cut_ != SIZE_MAX) {
            // A text without glyphs still gets one empty line.
            Close(cut_ != SIZE_MAX ? cut_ : count, false);
        }
        PlaceGlyphs();
    }

  private:
    int32_t LeftOf(size_t k) const {
        if (glyphs_.empty()) {
            return layout_.left + (runs_.empty() ? 0 : runs_.front().indent);
        }
        const size_t at = std::min(k, glyphs_.size() - 1);
        return layout_.left + runs_[static_cast<size_t>(glyphs_[at].run)].indent;
    }

    // From k up to the next place a line may break (or a line feed), continuing into later runs.
    int32_t WidthToNextBreak(size_t k) const {
        int32_t width = glyphs_[k].advance;
        for (size_t j = k + 1; j < glyphs_.size(); ++j) {
            if (glyphs_[j].character == u'\n' ||
                CanBreakLineBetween(glyphs_[j - 1].character, glyphs_[j].character)) {
                break;
            }
            width += glyphs_[j].advance;
        }
        return width;
    }

    int32_t WidthOfNextChars(size_t k) const {
        int32_t width = 0;
        for (size_t j = k; j < glyphs_.size() && j < k + 3; ++j) {
            width += glyphs_[j].advance;
        }
        return width;
    }

    void Close(size_t end, bool dropsLastSpace) {
        HtmlLayoutLine line;
        line.begin = std::min(begin_, end);
        line.end = end;
        line.dropsLastSpace = dropsLastSpace;
        line.ellipsis = cut_ != SIZE_MAX;
        int32_t width = 0;
        for (size_t k = line.begin; k < line.end; ++k) {
            width += glyphs_[k].advance;
        }
        // The dropped space stays in the range but not in the width, so it does not push a
        // right-aligned line off its edge.
        if (dropsLastSpace && line.end > line.begin) {
            width -= glyphs_[line.end - 1].advance;
        }
        if (line.ellipsis) {
            width += dots_;
        }
        line.width = width;
        const int32_t indentLeft = LeftOf(line.begin);
        line.alignmentShift = AlignmentShift(line.begin, width, indentLeft);
        line.x = indentLeft + line.alignmentShift;
        // A first line given its own x starts there.
        if (layout_.lines.empty()) {
            line.x += firstLineShift_;
        }
        layout_.lines.push_back(line);
        pen_ = 0;
        cut_ = SIZE_MAX;
    }

    // Right-aligned lines move by the room left (less one), centred ones by half of it.
    int32_t AlignmentShift(size_t first, int32_t width, int32_t indentLeft) const {
        if (glyphs_.empty()) {
            return 0;
        }
        // The line's first glyph decides. With right 200, left 10 and width 100 the room is 89:
        // right alignment moves by 89, centring by 44. A line with no room stays at its left.
        const uint32_t style =
            layout_.runStyles[static_cast<size_t>(glyphs_[std::min(first, glyphs_.size() - 1)].run)];
        const int32_t room = layout_.right - indentLeft - width - 1;
        if (room <= 0) {
            return 0;
        }
        if ((style & TextStyleRight) != 0) {
            return room;
        }
        if ((style & TextStyleCentre) != 0) {
            return room / 2;
        }
        return 0;
    }

    // Gives a place to glyphs in no line's range too, such as line feeds and cut text, because the
    // caret lookup reads x and line of any index.
    void PlaceGlyphs() {
        size_t next = 0;
        int32_t lineIndex = 0;
        // The loop variable must stay a reference: the test for the last line compares addresses,
        // and &line + 1 reads the next element.
        for (const HtmlLayoutLine& line : layout_.lines) {
            int32_t x = line.x;
            for (; next < line.begin && next < glyphs_.size(); ++next) {
                glyphs_[next].x = x;
                glyphs_[next].line = lineIndex;
            }
            for (size_t k = line.begin; k < line.end; ++k) {
                glyphs_[k].x = x;
                glyphs_[k].line = lineIndex;
                x += glyphs_[k].advance;
            }
            next = std::max(next, line.end);
            // What follows the line until the next one starts (its line feed, cut text) sits at its end.
            const size_t following = &line == &layout_.lines.back() ? glyphs_.size() : (&line + 1)->begin;
            for (; next < following; ++next) {
                glyphs_[next].x = x;
                glyphs_[next].line = lineIndex;
            }
            ++lineIndex;
        }
    }

    HtmlLayout& layout_;
    const std::vector<HtmlRun>& runs_;
    std::vector<HtmlLayoutGlyph>& glyphs_;
    uint32_t flags_;
    size_t begin_ = 0;
    int32_t pen_ = 0;
    size_t cut_ = SIZE_MAX;
    int32_t dots_ = 0;
    int32_t firstLineShift_ = 0;
};

} // namespace

// Reads the current text style, so the caller pushes it first. Offset 1 and width 7 advance by 9,
// by 10 in bold, and a soft edge takes one off.
int32_t HtmlAdvance(char16_t character) {
    int32_t xOffset = 0, width = 0;
    GetUnicodeGlyph(character, &xOffset, nullptr, &width, nullptr);
    return xOffset + width + 1 - (GetUnicodeSoftEdge() ? 1 : 0) + (IsTextStyleBold() ? 1 : 0) +
           (IsTextStyleItalic() ? 1 : 0);
}

size_t HtmlLaidOutRunCount(size_t runs, uint32_t flags, const HtmlLayoutRequest& request) {
    return request.firstRunOnly || (flags & HtmlFirstRunOnly) != 0 ? std::min<size_t>(runs, 1) : runs;
}

void LayOutHtml(const std::vector<HtmlRun>& runs, uint32_t flags, const HtmlLayoutRequest& request,
                HtmlLayout& layout) {
    layout.glyphs.clear();
    const size_t runCount = HtmlLaidOutRunCount(runs.size(), flags, request);
    layout.runStyles.assign(runCount, 0);
    layout.runFirstGlyph.assign(runCount, 0);
    // One allocation for the glyphs at most, none when the list already has the room.
    size_t characters = 0;
    for (size_t r = 0; r < runCount; ++r) {
        characters += runs[r].text.size();
    }
    layout.glyphs.reserve(characters);
    const int32_t available = request.right - request.left;
    for (size_t r = 0; r < runCount; ++r) {
        const HtmlRun& run = runs[r];
        const uint32_t style =
            (flags & HtmlShrinkLongRuns) != 0 ? ShrunkStyle(run, available, request.mask) : run.style;
        layout.runStyles[r] = style;
        layout.runFirstGlyph[r] = layout.glyphs.size();
        PushTextStyle(style);
        for (const char16_t c : run.text) {
            // The glyph keeps its real character under the mask, so lines still break by the text
            // itself; only the advance is that of "*".
            const int32_t advance = c == u'\n' ? 0 : HtmlAdvance(request.mask ? u'*' : c);
            layout.glyphs.push_back({c, advance, static_cast<int32_t>(r), 0, 0});
        }
        PopTextStyle();
    }
    const size_t skip = std::min(request.skip, layout.glyphs.size());
    if (skip > 0) {
        layout.glyphs.erase(layout.glyphs.begin(), layout.glyphs.begin() + static_cast<ptrdiff_t>(skip));
        for (size_t& first : layout.runFirstGlyph) {
            // With skip 5, a run that began at 12 now begins at 7, and one at 3 begins at 0.
            first = first > skip ? first - skip : 0;
        }
    }
    BreakHtmlLines(runs, flags, request, layout);
}

// Can run again on the same glyphs for a new width, as long as their advances and styles still
// hold.
void BreakHtmlLines(const std::vector<HtmlRun>& runs, uint32_t flags, const HtmlLayoutRequest& request,
                    HtmlLayout& layout) {
    layout.lines.clear();
    layout.left = request.left;
    layout.right = request.right;
    LineBreaker(layout, runs, flags).Run(request.firstLineX);
}
