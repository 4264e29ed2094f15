#include "display/game_area.h"
#include "net/connection_registry.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_installation.h"
#include "testkit/temp_install.h"
#include "ui/generic_gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The demo installation's art and fonts, written once for the whole run.
void LoadInstallationOnce() {
    static const bool loaded = [] {
        static testkit::TempInstall install;
        testkit::WriteDemoInstallation(install.PathText());
        static std::string program = "qx", option = "-r", folder = install.PathText();
        static char* arguments[] = {program.data(), option.data(), folder.data()};
        SetCommandLineArguments(3, arguments);
        DataFile::Init();
        LoadUnicodeFonts();
        InitGumps();
        GameAreaSize = {640, 480};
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

} // namespace

// The input up to its first NUL is the layout text; the rest, split at NULs, are the text lines
// (bytes widened). The window is built, every point of a grid is pressed, released and hovered,
// keys are typed, pages are walked, and the window is closed by the right button.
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
    size_t count = 0;
    for (const auto& element : gump->Elements()) {
        count += CheckTree(*element, 1);
    }
    if (count > GenericGump::MaxElements + 1) {
        std::abort();
    }
    for (int32_t y = 0; y < gump->Height() && !gump->IsClosed(); y += 13) {
        for (int32_t x = 0; x < gump->Width() && !gump->IsClosed(); x += 11) {
            gump->OnMouseHover(x, y);
            gump->GetTooltipText(x + gump->Left(), y + gump->Top());
            gump->OnLButtonDown(x, y);
            gump->OnMouseDrag(x + 1, y + 1);
            gump->OnLButtonUp(x, y);
            gump->OnKey('a');
            gump->OnKey(KeyBackspace);
        }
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
    // A fresh connection, so that replies never fill a send buffer across runs.
    DestroyAllConnections();
    CreateMainConnection();
    return 0;
}
