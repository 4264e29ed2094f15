#include "gfx/painter.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "platform/geometry.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/image16.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/temp_install.h"
#include "ui/generic_gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The demo installation's Unicode fonts, written once for the whole run. The window reads nothing
// else of the installation here (no file table is loaded, so art and strings are absent), and
// writing the whole installation took longer than tens of thousands of inputs.
void LoadInstallationOnce() {
    static const bool loaded = [] {
        static testkit::TempInstall install;
        testkit::WriteDemoUnicodeFonts(install.PathText());
        static std::string program = "qx", option = "-r", folder = install.PathText();
        static char* arguments[] = {program.data(), option.data(), folder.data()};
        SetCommandLineArguments(3, arguments);
        DataFile::Init();
        LoadUnicodeFonts();
        InitGumps();
        testkit::SetDisplayGeometry({640, 480});
        CreateMainConnection();
        return AreUnicodeFontsLoaded();
    }();
    if (!loaded) {
        std::abort();
    }
}

// The tree must keep the bounds the window promises whatever the layout said.
size_t CheckTree(const GumpElement& element, int32_t depth) {
    if (depth > GenericGump::MaxGroupDepth || element.x < 0 || element.y < 0 ||
        element.x > GenericGump::MaxExtent || element.y > GenericGump::MaxExtent || element.width < 0 ||
        element.height < 0 || element.text.size() > 0xFFFF) {
        std::abort();
    }
    size_t count = 1;
    for (const auto& child : element.children) {
        count += CheckTree(*child, depth + 1);
    }
    return count;
}

// Where the harness presses: the middle of each element (the first ones, in layout order) and a
// coarse grid over the whole window. Pressing every few pixels of a window up to 2048 pixels square
// made tens of thousands of calls per input without reaching anything the middles and the grid miss.
constexpr size_t MaxPressedElements = 128;
constexpr int32_t GridSteps = 16;
// The screen a frame is drawn to after each press: small, as only the window's own drawing is tested.
constexpr uint16_t ScreenSide = 64;

void AddElementMiddles(const GumpElement& element, std::vector<Point>& points) {
    if (points.size() >= MaxPressedElements) {
        return;
    }
    points.push_back({element.x + element.width / 2, element.y + element.height / 2});
    for (const auto& child : element.children) {
        AddElementMiddles(*child, points);
    }
}

std::vector<Point> PressPoints(const GenericGump& gump) {
    std::vector<Point> points;
    for (const auto& element : gump.Elements()) {
        AddElementMiddles(*element, points);
    }
    const int32_t stepX = std::max(11, gump.Width() / GridSteps);
    const int32_t stepY = std::max(13, gump.Height() / GridSteps);
    for (int32_t y = 0; y < gump.Height(); y += stepY) {
        for (int32_t x = 0; x < gump.Width(); x += stepX) {
            points.push_back({x, y});
        }
    }
    return points;
}

} // namespace

// The input up to its first NUL is the layout text; the rest, split at NULs, are the text lines
// (bytes widened). The window is built, the middle of each element and the points of a grid are
// pressed, released and hovered, keys are typed, pages are walked, a frame is drawn after each point,
// and the window is closed by the right button.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadInstallationOnce();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t layoutEnd = std::min(input.find('\0'), input.size());
    const std::string layout = input.substr(0, layoutEnd);
    std::vector<std::u16string> lines;
    for (size_t at = layoutEnd + 1; at <= input.size() && lines.size() < 64;) {
        const size_t end = std::min(input.find('\0', at), input.size());
        lines.emplace_back(input.begin() + static_cast<std::ptrdiff_t>(at),
                           input.begin() + static_cast<std::ptrdiff_t>(end));
        at = end + 1;
    }
    auto* gump = new GenericGump(5, 5, layout.c_str(), lines, 1, 2);
    static Image16 screen(ScreenSide, ScreenSide);
    size_t count = 0;
    for (const auto& element : gump->Elements()) {
        count += CheckTree(*element, 1);
    }
    if (count > GenericGump::MaxElements + 1) {
        std::abort();
    }
    for (const Point& point : PressPoints(*gump)) {
        if (gump->IsClosed()) {
            break;
        }
        gump->OnMouseHover(point.x, point.y);
        gump->GetTooltipText(point.x + gump->Left(), point.y + gump->Top());
        gump->OnLButtonDown(point.x, point.y);
        gump->OnMouseDrag(point.x + 1, point.y + 1);
        gump->OnLButtonUp(point.x, point.y);
        gump->OnKey('a');
        gump->OnKey(KeyBackspace);
        // A frame, as the program draws after the events of a moment: the page drawn once if it changed.
        Painter painter(screen.View());
        gump->Draw(painter);
    }
    if (!gump->IsClosed()) {
        gump->OnKey(KeyEnter);
        gump->SendReply(3);
        gump->CloseIfType(2, 0);
    }
    while (Gump* open = GumpList().front) {
        open->Close();
    }
    FlushClosedGumps();
    // Replies never fill the send buffer across runs: the connection is emptied, not rebuilt (its
    // buffers are large, and rebuilding them cost more than the rest of the input).
    EnsureMainConnection();
    TheMainConnection()->Reset();
    return 0;
}
