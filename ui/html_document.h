#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// HtmlViewStyle: the style word of a view, which its document reads too.
inline constexpr uint32_t HtmlSingleLine = 0x1;
inline constexpr uint32_t HtmlReadOnly = 0x2;
inline constexpr uint32_t HtmlNoScrollBar = 0x4;
inline constexpr uint32_t HtmlNoWrap = 0x8;
inline constexpr uint32_t HtmlEllipsis = 0x10;
inline constexpr uint32_t HtmlPlainText = 0x20;
inline constexpr uint32_t HtmlNoHeadNoLinks = 0x40;
inline constexpr uint32_t HtmlNoFrame = 0x80;
inline constexpr uint32_t HtmlShrinkLongRuns = 0x100;
inline constexpr uint32_t HtmlReportsPress = 0x200;
inline constexpr uint32_t HtmlFirstRunOnly = 0x400;
inline constexpr uint32_t HtmlAllBold = 0x800;
inline constexpr uint32_t HtmlAllItalic = 0x1000;
inline constexpr uint32_t HtmlSmallFrame = 0x2000;
inline constexpr uint32_t HtmlShadow = 0x4000;
inline constexpr uint32_t HtmlOutline = 0x8000;

// The TextStyle bits the markup sets beyond those the fonts name.
inline constexpr uint32_t HtmlStyleEmphasis = 0x40;
inline constexpr uint32_t HtmlStyleStrong = 0x80;
inline constexpr uint32_t HtmlStyleHeadings = 0x3F00;
inline constexpr uint32_t HtmlStyleAlignment = 0xC000;
inline constexpr uint32_t HtmlStyleLink = 0x10000;

inline constexpr int32_t HtmlMaxRuns = 2000;
inline constexpr int32_t HtmlMaxLinks = 500;
inline constexpr int32_t HtmlMaxLinkRects = 50;
inline constexpr int32_t HtmlMaxTitle = 256;
inline constexpr int32_t HtmlMaxLinkText = 256;
inline constexpr int32_t HtmlLineHeight = 18;
// Markup nested deeper than this reads its further opening tags as unknown ones, so a hostile text
// cannot run the parse into the ground.
inline constexpr int32_t HtmlMaxNesting = 64;
// Margins from a BODY tag are held to this, so that layout coordinates stay small.
inline constexpr int32_t HtmlMaxMargin = 4096;

struct HtmlRun {
    std::u16string text;
    int32_t colour = -1; // -1: the document's text colour
    uint32_t style = 0;
    int32_t link = -1;
    int32_t indent = 0;
};

struct HtmlLink {
    std::u16string name;
    std::u16string href;
    bool internal = false;
    bool visited = false;
    int32_t firstLineY = -1;
    std::vector<Rect> rects; // in the drawing buffer's coordinates, rebuilt at every draw
};

// What a click on a link asks of the view.
enum class HtmlLinkAction { None, ScrollTo, Internal, External };
struct HtmlLinkHit {
    HtmlLinkAction action = HtmlLinkAction::None;
    int32_t scrollY = 0;    // ScrollTo
    std::u16string href;    // Internal and External
    int32_t Result() const; // -1 none, the y for an anchor, 1 internal, 0 external
};

struct HtmlLayout;
struct HtmlLayoutRequest;
class HtmlLayoutCache;

// A text with a small subset of HTML markup as a flat list of styled runs and a list of links, laid
// out and drawn into a 16-bit picture. Any text gives a document, in time linear in its length.
class HtmlDocument {
  public:
    HtmlDocument(std::u16string_view text, uint32_t flags, int32_t textColour);
    ~HtmlDocument();

    void Clear();
    // The characters of [first, end) of the parse copy become a run; false once the runs are full.
    bool AddRun(std::u16string_view text, uint32_t style, int32_t colour, int32_t link, int32_t indent);

    // The height of the document in pixels; 0 without fonts. The clip (the whole buffer for none) is
    // cut to the buffer. Characters after the smaller and up to the larger selection index are
    // inverted; a caret is drawn at selectionStart when it is 0 or more.
    int32_t Draw(const Bitmap16View& buffer, std::optional<Rect> clip, int32_t scroll, int32_t selectionStart,
                 int32_t selectionEnd, bool fill);
    // The size laid out for the width, without drawing; the mask measures every character as "*".
    // firstLineX places the first line (0: as computed); skip leaves out the first characters.
    void Measure(int32_t width, int32_t* outWidth, int32_t* outHeight, int32_t firstLineX = 0,
                 int32_t skip = 0, bool mask = false) const;

    // The link under (x, y) of the last draw: see HtmlLinkHit::Result.
    int32_t LinkAt(int32_t x, int32_t y, std::u16string* href);
    HtmlLinkHit FollowLinkAt(int32_t x, int32_t y);

    // On editable documents only, over the first run: the character under a point of the content
    // rectangle (-1 for none), and where the caret of an index is drawn (its line's top).
    int32_t CharIndexAtPoint(int32_t x, int32_t y, const Rect& content, int32_t scroll) const;
    bool CaretPosition(int32_t index, int32_t* x, int32_t* y, const Rect& content, int32_t scroll) const;

    const std::vector<HtmlRun>& Runs() const { return runs_; }
    std::vector<HtmlRun>& Runs() { return runs_; }
    const std::vector<HtmlLink>& Links() const { return links_; }
    const std::u16string& Title() const { return title_; }
    uint32_t Flags() const { return flags_; }
    // Display flags switched after parsing (HtmlFirstRunOnly hides every run after the first).
    void SetFlags(uint32_t flags) { flags_ = flags; }

    std::array<int32_t, 4> margins{}; // top, right, bottom, left
    int32_t textColour = 0;
    int32_t backgroundColour = 0;
    int32_t linkColour = 0x673F; // red 200, green 200, blue 255
    int32_t visitedLinkColour = 0x7C00;

  private:
    void ParseHead(std::u16string& text);
    void ParseBody(std::u16string& text);
    void ReadBodyAttributes(std::u16string_view text, size_t at, size_t end);
    // The runs laid out for the request, kept until the next request that differs from it.
    const HtmlLayout& LaidOut(const HtmlLayoutRequest& request) const;

    uint32_t flags_ = 0;
    std::u16string title_ = u"TOLVAR ONLINE";
    std::vector<HtmlRun> runs_;
    std::vector<HtmlLink> links_;
    mutable std::unique_ptr<HtmlLayoutCache> layoutCache_;
};

// The targets followed, program-wide: the n-th stored in slot n modulo 500, replacing the oldest.
class VisitedLinkRing {
  public:
    static constexpr size_t Size = 500;
    void Add(std::u16string_view target);
    bool Contains(std::u16string_view target) const;
    void Reset();

  private:
    std::array<std::u16string, Size> targets_;
    size_t added_ = 0;
};
VisitedLinkRing& TheVisitedLinkRing();

// ASCII letters compared without case, the way tag names and targets are.
bool EqualsNoCaseAscii(std::u16string_view a, std::u16string_view b);
