#pragma once

#include "ui/html_document.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The document's characters broken into lines for one width: what drawing, measuring and the caret
// all read. Every character has an x and a line, line feeds and dropped characters included.
struct HtmlLayoutGlyph {
    char16_t character = 0;
    int32_t advance = 0;
    int32_t run = 0;
    int32_t x = 0;
    int32_t line = 0;
};

struct HtmlLayoutLine {
    size_t begin = 0, end = 0;  // the characters drawn on the line
    int32_t x = 0;              // where its first character starts
    int32_t width = 0;          // without a space dropped at its end
    int32_t alignmentShift = 0; // how far right or centre alignment moved it
    bool dropsLastSpace = false;
    bool ellipsis = false;
};

struct HtmlLayout {
    std::vector<HtmlLayoutGlyph> glyphs;
    std::vector<HtmlLayoutLine> lines;
    std::vector<uint32_t> runStyles;   // each run's style as laid out (shrinking may change it)
    std::vector<size_t> runFirstGlyph; // where each run starts among the glyphs
    int32_t left = 0, right = 0;
};

struct HtmlLayoutRequest {
    int32_t left = 0, right = 0;
    int32_t firstLineX = 0;
    size_t skip = 0;
    bool mask = false;
    bool firstRunOnly = false;

    bool operator==(const HtmlLayoutRequest&) const = default;
};

// How many of the runs, from the first, a request lays out.
size_t HtmlLaidOutRunCount(size_t runs, uint32_t flags, const HtmlLayoutRequest& request);

// Lines of HtmlLineHeight pixels from the left to the right limit, into a layout whose lists are
// emptied first and keep their storage. The document must have fonts.
void LayOutHtml(const std::vector<HtmlRun>& runs, uint32_t flags, const HtmlLayoutRequest& request,
                HtmlLayout& layout);
// The glyphs of a layout made by LayOutHtml for the same runs, flags, skip and mask broken into lines
// again for other limits or another first-line x: all a new width changes, unless runs shrink to fit
// (HtmlShrinkLongRuns), which measures them for the width.
void BreakHtmlLines(const std::vector<HtmlRun>& runs, uint32_t flags, const HtmlLayoutRequest& request,
                    HtmlLayout& layout);

// The advance of a character in the current font and style.
int32_t HtmlAdvance(char16_t character);
