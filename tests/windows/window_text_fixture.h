#pragma once

#include "tests/world/world_fixture.h"

#include "core/hook_tables.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "resources/ascii_font.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/resources_hooks_install.h"
#include "resources/unicode_font.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fake_clock.h"
#include "testkit/fonts_writer.h"
#include "testkit/skills_writer.h"
#include "testkit/temp_install.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "world/dynamic_object.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/walk_queue.h"
#include "world/world_model.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A world with block fonts (every glyph a solid block), an injected clock, the view at the world's
// origin and an empty window list at both ends.
class WindowTextFixture : public WorldFixture {
  protected:
    static constexpr uint16_t GlyphColour = 0x7FFF;

    void SetUp() override {
        WorldFixture::SetUp();
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        TheWorldModel().walk.anchorX = 0;
        TheWorldModel().walk.anchorY = 0;
        testkit::SetDisplayGeometry({640, 480}, {});
        for (int32_t font = 0; font < AsciiFont::SlotCount; ++font) {
            SetFontGlyphs(font, 6, 10);
        }
    }
    void TearDown() override {
        // The windows go while the world they show is still there.
        ResetProcessState();
        // Fonts looked for in one test's install are not the next test's.
        ResetUnicodeFonts();
        if (installOpen_) {
            CDHDCache::Shutdown();
            DataFile::Shutdown();
            SetCommandLineArguments(0, nullptr);
        }
        for (int32_t font = 0; font < AsciiFont::SlotCount; ++font) {
            AsciiFont::ReplaceSlot(font, nullptr);
        }
        WorldFixture::TearDown();
    }

    static void SetFontGlyphs(int32_t font, uint8_t width, uint8_t height) {
        const std::vector<uint8_t> bytes =
            testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(width, height, GlyphColour));
        size_t position = 0;
        AsciiFont::ReplaceSlot(font, AsciiFont::ReadGlyphs(bytes, position));
    }

    static void CloseEveryGump() {
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
    }

    // A mobile whose drawn rectangle (world pixels) is given.
    static DynamicObject* AddMobile(uint32_t serial, Rect bounds) {
        auto* mobile = new Mobile(serial, 400, 0);
        mobile->bounds = bounds;
        return mobile;
    }
    static DynamicObject* AddItem(uint32_t serial, Rect bounds) {
        auto* item = new DynamicObject(serial, 0x0EED, 0);
        item->bounds = bounds;
        return item;
    }

    // An install named by "-r" with the required files and 54 skills named in index order (so the
    // alphabetical order is the index order; skill 5 has a use button), and when asked the demo's
    // fonts, hues and interface art.
    void OpenInstall(bool demoArtAndText) {
        const std::filesystem::path install = InstallFolder();
        std::filesystem::create_directories(install);
        testkit::WriteRequiredDataFiles(install);
        if (demoArtAndText) {
            testkit::WriteDemoArtAndText(install.string());
        }
        std::vector<testkit::SkillRow> skills;
        for (int skill = 0; skill < 54; ++skill) {
            char name[24];
            std::snprintf(name, sizeof name, "Skill%02d", skill);
            skills.push_back({skill == 5, name});
        }
        testkit::SkillsFiles(skills).Write(install / "skills.idx", install / "skills.mul");
        installText_ = install.string();
        arguments_ = {programName_.data(), switchName_.data(), installText_.data()};
        SetCommandLineArguments(static_cast<int>(arguments_.size()), arguments_.data());
        InstallResourcesHooks();
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        installOpen_ = true;
    }
    std::filesystem::path InstallFolder() const { return scratch_.Path() / "install"; }

    testkit::FakeClock clock{5000};

  private:
    testkit::TempInstall scratch_;
    bool installOpen_ = false;
    std::string programName_ = "qx";
    std::string switchName_ = "-r";
    std::string installText_;
    std::vector<char*> arguments_;
};
