/*
 * Answers a layout request with as little work as the changes allow. LayOut gathers the run count
 * and font state, HoldsGlyphs compares them and the runs with what was kept, and the outcome is a
 * full layout, a new breaking into lines, or no work. Remember records the inputs only after a
 * full layout has succeeded. The reference returned is to the cache's own layout, so a later call
 * with other inputs rewrites what an earlier caller still holds.
 */
#include "ui/html_layout_cache.h"

#include "resources/unicode_font.h"
#include "resources/unicode_font_generation.h"

#include <string_view>

namespace {

// Only the number of runs a request lays out tells requests apart, not how it was asked for.
HtmlLayoutRequest Normalised(HtmlLayoutRequest request) {
    request.firstRunOnly = false;
    return request;
}

} // namespace

const HtmlLayout& HtmlLayoutCache::LayOut(const std::vector<HtmlRun>& runs, uint32_t flags,
                                          const HtmlLayoutRequest& request) {
    const size_t runCount = HtmlLaidOutRunCount(runs.size(), flags, request);
    const FontKey fonts = CurrentFonts();
    if (!HoldsGlyphs(runs, runCount, flags, request, fonts)) {
        // Nothing stays valid if the layout throws half-way.
        valid_ = false;
        LayOutHtml(runs, flags, request, layout_);
        Remember(runs, runCount, flags, request, fonts);
    } else if (Normalised(request) != request_) {
        // The text, flags and fonts on record still match, so only the request is replaced. If
        // breaking throws, the next call measures anew.
        valid_ = false;
        BreakHtmlLines(runs, flags, request, layout_);
        request_ = Normalised(request);
        valid_ = true;
    }
    return layout_;
}

HtmlLayoutCache::FontKey HtmlLayoutCache::CurrentFonts() {
    const UnicodeTextState& state = TheUnicodeTextState();
    return {UnicodeFontGeneration(), state.spaceWidth, state.softEdge};
}

bool HtmlLayoutCache::HoldsGlyphs(const std::vector<HtmlRun>& runs, size_t runCount, uint32_t flags,
                                  const HtmlLayoutRequest& request, const FontKey& fonts) const {
    // Equal run counts are what make indexing runs_ by r valid below. Skip and mask belong here
    // because they change the glyphs themselves.
    if (!valid_ || flags != flags_ || fonts != fonts_ || runCount != runs_.size() ||
        request.skip != request_.skip || request.mask != request_.mask) {
        return false;
    }
    // Runs that shrink to fit were measured for the room the limits left them.
    if ((flags & HtmlShrinkLongRuns) != 0 &&
        (request.left != request_.left || request.right != request_.right)) {
        return false;
    }
    // Walks the joined text: kept runs "ab" and "cde" are compared at 0 and 2 of "abcde". Lengths
    // are compared too, so "abc" and "de" do not match.
    size_t at = 0;
    for (size_t r = 0; r < runCount; ++r) {
        const HtmlRun& run = runs[r];
        const RunKey& key = runs_[r];
        if (run.style != key.style || run.indent != key.indent || run.text.size() != key.length ||
            std::u16string_view(text_).substr(at, key.length) != run.text) {
            return false;
        }
        at += key.length;
    }
    return true;
}

void HtmlLayoutCache::Remember(const std::vector<HtmlRun>& runs, size_t runCount, uint32_t flags,
                               const HtmlLayoutRequest& request, const FontKey& fonts) {
    flags_ = flags;
    request_ = Normalised(request);
    fonts_ = fonts;
    text_.clear();
    runs_.clear();
    runs_.reserve(runCount);
    size_t characters = 0;
    for (size_t r = 0; r < runCount; ++r) {
        characters += runs[r].text.size();
    }
    text_.reserve(characters);
    for (size_t r = 0; r < runCount; ++r) {
        const HtmlRun& run = runs[r];
        text_ += run.text;
        runs_.push_back({run.text.size(), run.style, run.indent});
    }
    // Set last, so a copy that throws above leaves the cache invalid.
    valid_ = true;
}
