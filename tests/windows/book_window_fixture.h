#pragma once

#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "resources/ascii_font.h"
#include "resources/hues.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/png_writer.h"
#include "tests/net/paired_connection.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/gump_manager.h"
#include "world/dynamic_object.h"
#include "world/sound_requests.h"
#include "world/world_model.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace windowstest {

using uitest::Solid;

// Book art of known sizes and colours over the demo fonts (every glyph 6 pixels wide), a fresh world
// with a main connection whose queued bytes the tests read, and sounds recorded.
class BookWindowFixture : public uitest::ArtFixture {
  protected:
    static constexpr uint32_t BookSerial = 0x40001234u;

    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
        AsciiFont::LoadAll();
        LoadUnicodeFonts();
        LoadHues();
        ResetWorldModel();
        DestroyAllConnections();
        CreateMainConnection();
        StubCalls().clear();
        TheSoundRequests().playSound = [](int32_t sound, int32_t, int32_t, int32_t, int32_t, int32_t) {
            RecordStubCall("PlaySound " + std::to_string(sound));
        };
    }
    void TearDown() override {
        // The windows go while the world they show is still there.
        ResetProcessState();
        ResetWorldModel();
        DestroyAllConnections();
        AsciiFont::FreeAll();
        ResetUnicodeFonts();
        ArtFixture::TearDown();
    }
    // Adds art of one colour; WriteArt must follow.
    void AddPlain(int32_t id, int width, int height, uint16_t colour) {
        AddArt(id, width, height, Solid(width, height, colour));
    }
    static std::vector<uint8_t> Sent() {
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }
    // A fresh main connection of the same kind: what needs an open connection to go out still does.
    static void ClearSent() {
        const bool open = IsMainConnectionOpen();
        DestroyAllConnections();
        if (open) {
            ConnectMainConnection();
        } else {
            CreateMainConnection();
        }
    }
    // An open main connection, as in play, for what is sent only while connected.
    static void ConnectMainConnection() {
        DestroyAllConnections();
        MakeMainConnection(new nettest::PairedConnection());
    }
    static size_t Sounds(int32_t sound) {
        size_t count = 0;
        for (const std::string& call : StubCalls()) {
            count += call == "PlaySound " + std::to_string(sound) ? 1 : 0;
        }
        return count;
    }
    // Writes the window's picture when QX_TEST_PICTURES names a folder.
    static void WritePicture(const Gump& window, const std::string& name) {
        const char* folder = std::getenv("QX_TEST_PICTURES");
        const Image16* picture = window.LayerPicture(0);
        if (folder == nullptr || picture == nullptr) {
            return;
        }
        testkit::WriteFramePng(std::string(folder) + "/" + name, picture->pixels, picture->width,
                               picture->height, picture->layout);
    }
    // Counts the picture's pixels of a colour inside a rectangle.
    static int CountColour(const Gump& window, Rect area, uint16_t colour) {
        const Image16* picture = window.LayerPicture(0);
        int count = 0;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                count += picture->PixelAt(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
};

} // namespace windowstest
