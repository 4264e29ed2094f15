#pragma once

#include "ui/html_layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A document's last layout with everything it was made from: the laid-out runs' text, style and
// indent, the view flags, the request and the font state. Asking the same again (a view asks for the
// character under the pointer on every mouse move) reads the layout kept; another width only breaks
// the measured characters into lines again; anything else lays out anew into the same lists, keeping
// their storage. The runs are compared whole, so a change made to them through any reference is seen.
class HtmlLayoutCache {
  public:
    const HtmlLayout& LayOut(const std::vector<HtmlRun>& runs, uint32_t flags,
                             const HtmlLayoutRequest& request);

  private:
    struct RunKey {
        size_t length = 0;
        uint32_t style = 0;
        int32_t indent = 0;
    };
    struct FontKey {
        uint64_t generation = 0;
        int32_t spaceWidth = 0;
        bool softEdge = false;
        bool operator==(const FontKey&) const = default;
    };

    static FontKey CurrentFonts();
    // Whether the kept glyphs were measured for these runs, flags, fonts and request.
    bool HoldsGlyphs(const std::vector<HtmlRun>& runs, size_t runCount, uint32_t flags,
                     const HtmlLayoutRequest& request, const FontKey& fonts) const;
    void Remember(const std::vector<HtmlRun>& runs, size_t runCount, uint32_t flags,
                  const HtmlLayoutRequest& request, const FontKey& fonts);

    bool valid_ = false;
    uint32_t flags_ = 0;
    HtmlLayoutRequest request_;
    FontKey fonts_;
    std::u16string text_; // the laid-out runs' characters, one after the other
    std::vector<RunKey> runs_;
    HtmlLayout layout_;
};
