#pragma once

#include "tests/world/world_fixture.h"

#include "core/hook_tables.h"
#include "display/cursor.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "resources/art_entries.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/hue_table.h"
#include "resources/resources_hooks_install.h"
#include "testkit/data_file_set.h"
#include "testkit/gump_art_writer.h"
#include "testkit/index_writer.h"
#include "testkit/rle_art_writer.h"
#include "testkit/temp_install.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_openers.h"
#include "ui/mouse_capture.h"
#include "ui/ui_hooks_install.h"
#include "windows/containers/container_gump.h"
#include "windows/containers/drag_gump.h"
#include "windows/desktop/windows_hooks_install.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_model.h"

#include <memory>
#include <string>
#include <vector>

// Items, containers and their windows over a small installation of our own art: a container window
// art, a few item pictures with a transparent corner each, and the player standing at (50, 50).
class ItemDragFixture : public WorldFixture {
  protected:
    static constexpr uint32_t ItemBit = 0x40000000u;
    static constexpr uint32_t PlayerSerial = 0x10;
    // A box whose window is art 61 (drop area 29, 34 to 137, 128).
    static constexpr uint16_t BoxGraphic = 3702;
    static constexpr int32_t BoxArt = 61;
    static constexpr int32_t PickerArt = 2140;
    static constexpr uint16_t BottleGraphic = 0x0F0E;
    static constexpr uint16_t HerbGraphic = 0x0F7A;
    static constexpr uint16_t ShirtGraphic = 0x1517;
    static constexpr int32_t ItemSize = 10;
    // An item wider than the box's drop area.
    static constexpr uint16_t CrateGraphic = 0x0E7E;
    static constexpr int32_t CrateWidth = 120, CrateHeight = 20;
    // A board window (drawn 20 pixels lower than its art) and a piece that has its gump art, one
    // that has none; the art every missing picture falls back to.
    static constexpr int32_t BoardArt = 2330;
    static constexpr int32_t BoardWidth = 100, BoardHeight = 80;
    static constexpr uint16_t PieceGraphic = 13700;
    static constexpr uint16_t PieceWithoutArtGraphic = 13701;
    static constexpr uint16_t PieceColour = 0x7C00, BoardColour = 0x0421;
    static constexpr int32_t FallbackWidth = 6, FallbackHeight = 8;
    // A pouch window and the smaller picture it shows while minimised.
    static constexpr int32_t PouchArt = 60, PouchMinimisedArt = 80;
    static constexpr int32_t PouchMinimisedWidth = 30, PouchMinimisedHeight = 20;

    void SetUp() override {
        WorldFixture::SetUp();
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        arguments_ = {"qx", "-r", Install().string()};
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        SetCommandLineArguments(static_cast<int>(pointers_.size()), pointers_.data());
        InstallResourcesHooks();
        std::filesystem::create_directories(Install());
        testkit::WriteRequiredDataFiles(Install());
        WriteArt();
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        ForgetArtEntries();
        // Hued pictures stay visible (and hit) whatever their hue.
        for (HueEntry& entry : HueTable()) {
            entry.colours.fill(0x4210);
        }

        InstallUiHooks();
        InstallWindowsHooks();
        CreateMainConnection();
        CreatePlayerMobile(PlayerSerial);
        ThePlayer()->PlaceAt(50, 50, 0);
        TerrainCentre() = {50, 50, 0};
        Tile(BoxGraphic).flags = TileFlags::Container;
        Tile(HerbGraphic).flags = TileFlags::Stackable;
        Tile(ShirtGraphic).flags = 0x400000;
        Tile(ShirtGraphic).layer = 5;
    }

    void TearDown() override {
        // The windows go while the world they show is still there.
        ResetProcessState();
        WorldFixture::TearDown();
        ForgetArtEntries();
        HueTable().fill(HueEntry{});
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        SetCommandLineArguments(0, nullptr);
    }

    std::filesystem::path Install() const { return temp_.Path() / "install"; }

    // Item pictures are ItemSize square with their top-left pixel transparent.
    void WriteArt() {
        testkit::IndexWriter art;
        std::vector<uint16_t> item(ItemSize * ItemSize, 0x7C00);
        item[0] = 0;
        for (const uint16_t graphic : {BottleGraphic, HerbGraphic, ShirtGraphic, BoxGraphic}) {
            art.Add(0x4000 + graphic, testkit::EncodeRleArt(ItemSize, ItemSize, item));
        }
        art.Add(0x4000 + CrateGraphic,
                testkit::EncodeRleArt(CrateWidth, CrateHeight,
                                      std::vector<uint16_t>(CrateWidth * CrateHeight, 0x03E0)));
        art.Add(0x4000, testkit::EncodeRleArt(FallbackWidth, FallbackHeight,
                                              std::vector<uint16_t>(FallbackWidth * FallbackHeight, 0x001F)));
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        testkit::IndexWriter gumps;
        testkit::AddGumpArt(gumps, BoxArt, 170, 140, std::vector<uint16_t>(170 * 140, 0x0421));
        // The amount picker's background, so that it has a picture to draw into.
        testkit::AddGumpArt(gumps, PickerArt, 136, 60, std::vector<uint16_t>(136 * 60, 0x0421));
        testkit::AddGumpArt(gumps, BoardArt, BoardWidth, BoardHeight,
                            std::vector<uint16_t>(BoardWidth * BoardHeight, BoardColour));
        testkit::AddGumpArt(gumps, PieceGraphic - 11369, ItemSize, ItemSize,
                            std::vector<uint16_t>(ItemSize * ItemSize, PieceColour));
        testkit::AddGumpArt(gumps, PouchMinimisedArt, PouchMinimisedWidth, PouchMinimisedHeight,
                            std::vector<uint16_t>(PouchMinimisedWidth * PouchMinimisedHeight, 0x0421));
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
    }

    Container* PlaceBox(uint32_t serial, int32_t x = 51, int32_t y = 50) {
        auto* box = new Container(ItemBit | serial, BoxGraphic, 0, true);
        box->PlaceAt(x, y, 0);
        return box;
    }

    DynamicObject* Put(Container* box, uint32_t serial, uint16_t graphic, int32_t x, int32_t y,
                       uint16_t amount = 1, uint16_t hue = 0) {
        DynamicObject* item = NewDynamicObject(ItemBit | serial, graphic, 0);
        item->amount = amount;
        item->hue = hue;
        Container::InsertChild(item, box, x, y, 0);
        return item;
    }

    ContainerGump* OpenWindow(Container* box, int32_t x = 100, int32_t y = 100) {
        auto* window = new ContainerGump(x, y, nullptr, box, 1, 170, 140, BoxArt, 0);
        window->Link(nullptr);
        return window;
    }

    static void PointAt(int32_t x, int32_t y) { MoveCursorImage(x, y); }

    // Lifts the item whole with the pointer at a screen point; the drag window comes with it.
    DragGump* Lift(DynamicObject* item, int32_t x, int32_t y) {
        PointAt(x, y);
        PickUpObject(item, item->amount);
        return TheDragGump();
    }

    // The bytes sent since the last call.
    std::vector<uint8_t> TakeSent() {
        std::vector<uint8_t> all = SentBytes();
        std::vector<uint8_t> fresh(all.begin() + static_cast<ptrdiff_t>(std::min(seen_, all.size())),
                                   all.end());
        seen_ = all.size();
        return fresh;
    }

    // Releases the button over a screen point while dragging.
    void ReleaseAt(int32_t x, int32_t y) {
        PointAt(x, y);
        if (DragGump* drag = TheDragGump()) {
            int32_t localX = x, localY = y;
            drag->ScreenToLocal(localX, localY);
            drag->OnLButtonUp(localX, localY);
        }
        FlushClosedGumps();
    }

  private:
    testkit::TempInstall temp_;
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    size_t seen_ = 0;
};
