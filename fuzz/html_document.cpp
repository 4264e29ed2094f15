#include "ui/html_document.h"
#include "core/utf8_text.h"
#include "gfx/pixel_layout.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/temp_install.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The demo installation's Unicode fonts, written once for the whole run: the document reads nothing
// else, and writing the rest of the installation's art took longer than thousands of inputs.
void LoadFontsOnce() {
    static const bool loaded = [] {
        static testkit::TempInstall install;
        testkit::WriteDemoUnicodeFonts(install.PathText());
        static std::string program = "qx", option = "-r", folder = install.PathText();
        static char* arguments[] = {program.data(), option.data(), folder.data()};
        SetCommandLineArguments(3, arguments);
        DataFile::Init();
        LoadUnicodeFonts();
        return AreUnicodeFontsLoaded();
    }();
    if (!loaded) {
        std::abort();
    }
}

constexpr uint32_t FlagWords[] = {0,
                                  HtmlPlainText,
                                  HtmlNoHeadNoLinks,
                                  HtmlSingleLine | HtmlEllipsis,
                                  HtmlNoWrap | HtmlShrinkLongRuns | HtmlFirstRunOnly,
                                  HtmlShadow | HtmlOutline | HtmlAllBold | HtmlAllItalic,
                                  HtmlEllipsis};

} // namespace

// Reads the input as UTF-8 markup and, under several view styles, parses it, measures it at several
// widths and draws it into a buffer of exactly its size, scrolled and clipped, then asks for links and
// caret positions over a grid and in every link. The counts must stay inside their bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadFontsOnce();
    std::string source(reinterpret_cast<const char*>(data), size);
    std::vector<char16_t> wide(size + 1);
    Utf8ToWide(wide.data(), source.c_str(), static_cast<int>(wide.size()));
    const std::u16string_view text(wide.data());

    constexpr int32_t Width = 61, Height = 47;
    // One buffer and one point list for the run, as a view keeps its picture: each style starts from
    // a cleared buffer and an empty list all the same.
    static std::vector<uint16_t> pixels(static_cast<size_t>(Width * Height));
    static std::vector<Point> points;
    for (const uint32_t flags : FlagWords) {
        HtmlDocument document(text, flags, 0x7FFF);
        if (document.Runs().size() > static_cast<size_t>(HtmlMaxRuns) ||
            document.Links().size() > static_cast<size_t>(HtmlMaxLinks) ||
            document.Title().size() > static_cast<size_t>(HtmlMaxTitle)) {
            std::abort();
        }
        for (const int32_t width : {0, 1, 17, 200}) {
            int32_t measuredWidth = 0, measuredHeight = 0;
            document.Measure(width, &measuredWidth, &measuredHeight);
            if (measuredHeight < 0) {
                std::abort();
            }
        }
        std::fill(pixels.begin(), pixels.end(), 0);
        const Bitmap16View buffer{pixels.data(), Width, Height, Width, PixelLayout::Rgb555};
        document.Draw(buffer, std::nullopt, 0, 1, 3, true);
        document.Draw(buffer, Rect{-5, 3, 80, 30}, 20, 2, 0, false);
        for (const HtmlLink& link : document.Links()) {
            if (link.rects.size() > static_cast<size_t>(HtmlMaxLinkRects)) {
                std::abort();
            }
        }
        // A coarse grid, and the middle of every link's first rectangle: the points of a fine grid
        // mostly asked the same thing of the same lines.
        points.clear();
        for (int32_t y = 0; y < Height; y += 16) {
            for (int32_t x = 0; x < Width; x += 20) {
                points.push_back({x, y});
            }
        }
        for (const HtmlLink& link : document.Links()) {
            if (!link.rects.empty()) {
                const Rect& rect = link.rects.front();
                points.push_back({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
            }
        }
        const Rect content{2, 2, Width - 2, Height - 2};
        for (const Point& point : points) {
            std::u16string href;
            document.LinkAt(point.x, point.y, &href);
            const int32_t index = document.CharIndexAtPoint(point.x, point.y, content, 0);
            int32_t caretX = 0, caretY = 0;
            document.CaretPosition(index, &caretX, &caretY, content, 0);
        }
    }
    return 0;
}
