#include "display/display_geometry.h"
#include "gfx/rle_image.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "net/account_session.h"
#include "resources/art_entries.h"
#include "settings/preferences.h"
#include "testkit/demo_containers.h"
#include "testkit/demo_server_thread.h"
#include "testkit/demo_vendor.h"
#include "tests/shell/demo_road.h"
#include "ui/close_groups.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/toggle_control.h"
#include "view/game_area_gump.h"
#include "view/object_picking.h"
#include "windows/containers/shop_gump.h"
#include "windows/help/tips_gump.h"
#include "windows/server/context_menu.h"
#include "windows/server/context_menu_gump.h"
#include "world/dynamic_object.h"
#include "world/game_session.h"
#include "world/object_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr char Account[] = "demo";
constexpr char Password[] = "walnut-lantern55";
// Items are drawn with the art record after the land tiles'.
constexpr int32_t ItemArtBase = 0x4000;

class DemoWorldClicks : public shelltest::DemoRoad {
  protected:
    void EnterWorld(const testkit::DemoServerThread& server) {
        // The world view exists from start-up on, as the program makes it.
        CreateGameAreaGump();
        StartOnMainMenu(server);
        ASSERT_TRUE(driver->RunSteps(2));
        ASSERT_TRUE(ReachCharacterScreen(Account, Password));
        Type("\r");
        ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    }

    // A screen point where the world view itself, not a window over it, shows the object.
    static std::optional<Point> ViewPointOf(uint32_t serial) {
        for (int32_t y = 0; y < TheDisplayGeometry().GameAreaSize.height; y += 3) {
            for (int32_t x = 0; x < TheDisplayGeometry().GameAreaSize.width; x += 3) {
                const Gump* under = FindGumpAtPoint(x, y, nullptr, true);
                if (ServerObjectSerialAtScreenPoint(x, y) == serial && under != nullptr &&
                    under->Is(GameAreaGump::kKind)) {
                    return Point{x, y};
                }
            }
        }
        return std::nullopt;
    }

    // A single click on the vendor where the view shows him, once the arrival's windows are away:
    // his context menu opens.
    void OpenTheVendorsMenu() {
        ASSERT_TRUE(RunUntil([] { return FindObjectBySerial(testkit::DemoVendorSerial) != nullptr; }));
        std::optional<Point> vendor;
        // Objects are picked as the last drawn frame shows them. The windows the demo opens on arrival
        // cover the vendor: the player puts them away first.
        ASSERT_TRUE(RunUntil([&vendor] {
            CloseTransientGumps();
            vendor = ViewPointOf(testkit::DemoVendorSerial);
            return vendor.has_value();
        }));
        Click(vendor->x, vendor->y);
        ASSERT_TRUE(RunUntil([] { return IsContextMenuOpen(); }));
    }

    // Whether a window of the kind is open.
    template <typename Window> static bool WindowOpen() {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (gump_cast<Window>(gump) != nullptr && !gump->IsClosed()) {
                return true;
            }
        }
        return false;
    }
};

// A single click on the vendor opens his menu; a click on an entry then reaches the menu, which
// tells the server the choice and closes, rather than going to the world view underneath.
TEST_F(DemoWorldClicks, AClickedContextMenuEntryReachesTheServer) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    EnterWorld(server);
    ASSERT_NO_FATAL_FAILURE(OpenTheVendorsMenu());
    const ContextMenuGump* menu = TheContextMenuRecord().window.Get();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->ObjectSerial(), testkit::DemoVendorSerial);
    const Rect area = menu->ScreenRect();
    const int32_t firstRowMiddle = area.top + ContextMenuGump::Margin + menu->RowHeight() / 2;

    Click(area.left + ContextMenuGump::Margin + 2, firstRowMiddle);
    EXPECT_FALSE(IsContextMenuOpen());
    EXPECT_TRUE(RunUntil(WindowOpen<ShopGump>))
        << "the server answers the choice of the first entry with the vendor's shop";
}

// Escape takes an open context menu away, as a click beside it does; nothing is chosen.
TEST_F(DemoWorldClicks, EscapeClosesAContextMenu) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    EnterWorld(server);
    ASSERT_NO_FATAL_FAILURE(OpenTheVendorsMenu());
    ASSERT_NE(TheContextMenuRecord().window.Get(), nullptr);

    Type("\x1b");
    EXPECT_FALSE(IsContextMenuOpen());
    EXPECT_EQ(TheContextMenuRecord().window.Get(), nullptr);
    ASSERT_TRUE(driver->RunSteps(20));
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        EXPECT_EQ(dynamic_cast<ContextMenuGump*>(gump), nullptr) << "no menu window is left in the list";
    }
    EXPECT_FALSE(WindowOpen<ShopGump>()) << "no entry was chosen";
}

// The chest beside the player, whose window the demo opens on arrival, shows whole in the view: no one
// stands in front of it, so every pixel of its picture is the chest for a click.
TEST_F(DemoWorldClicks, TheChestShowsWholeWhereThePlayerCanClickIt) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    EnterWorld(server);
    constexpr uint32_t Chest = testkit::DemoContainers::ChestSerial;
    std::optional<Point> seen;
    ASSERT_TRUE(RunUntil([&seen] {
        CloseTransientGumps();
        seen = ViewPointOf(Chest);
        return seen.has_value();
    }));
    const auto* chest = static_cast<const DynamicObject*>(FindObjectBySerial(Chest));
    ASSERT_NE(chest, nullptr);
    const RleImage* picture = GetArtEntry(ItemArtBase + chest->graphic);
    ASSERT_NE(picture, nullptr);
    int32_t drawn = 0;
    for (int32_t y = 0; y < picture->Height(); ++y) {
        for (int32_t x = 0; x < picture->Width(); ++x) {
            drawn += FindRleRowPixel(picture, x, y) != 0 ? 1 : 0;
        }
    }
    int32_t clickable = 0;
    for (int32_t y = seen->y - picture->Height(); y <= seen->y + picture->Height(); ++y) {
        for (int32_t x = seen->x - picture->Width(); x <= seen->x + picture->Width(); ++x) {
            clickable += ServerObjectSerialAtScreenPoint(x, y) == Chest ? 1 : 0;
        }
    }
    EXPECT_GE(clickable * 10, drawn * 9)
        << clickable << " of the chest's " << drawn << " pixels take a click";
}

// The tip of the day arrives with the world and is still there once the player is in it.
TEST_F(DemoWorldClicks, TheTipOfTheDayIsShownInTheWorld) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    EnterWorld(server);
    EXPECT_TRUE(RunUntil(WindowOpen<TipsGump>));
}

// "Don't show again" is kept in the character's own settings. A new run of the program starts with
// tips wanted until it has read them: the tip is asked for only once they are read.
TEST_F(DemoWorldClicks, ATipRefusedInAnEarlierRunIsNotAskedForAgain) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    EnterWorld(server);
    ASSERT_TRUE(RunUntil(WindowOpen<TipsGump>));
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* tip = gump_cast<TipsGump>(gump); tip != nullptr && !tip->IsClosed()) {
            tip->DontShowBox()->SetChecked(true);
            tip->Close();
        }
    }
    ASSERT_TRUE(driver->RunSteps(2));
    LogOutToMainMenu();
    ASSERT_TRUE(driver->RunSteps(2));

    ThePreferenceState().showTips = true;
    const auto tipRequests = [&server] {
        const auto lines = server.Log();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("received 0xA7") != std::string::npos;
        });
    };
    const auto asked = tipRequests();
    ASSERT_TRUE(ReachCharacterScreen(Account, Password));
    Type("\r");
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    ASSERT_TRUE(driver->RunSteps(20));
    EXPECT_FALSE(ThePreferenceState().showTips);
    EXPECT_EQ(tipRequests(), asked);
    EXPECT_FALSE(WindowOpen<TipsGump>());
}

// The demo's art has no picture of its own for the property window's home marker (its art ids are the
// options window's page tabs), so the installation's settings keep the marker off, before any section
// of the file; a player's own choice, kept by an earlier run, stays.
TEST_F(DemoWorldClicks, TheDemoSettingsKeepThePropertyMarkerOffUnlessThePlayerChose) {
    const std::filesystem::path settings = Install() / "qx.cfg";
    const auto read = [&settings] {
        std::ifstream file(settings, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::string written = read();
    EXPECT_TRUE(written.starts_with("ItemPropsIcon=off\r\n")) << written;
    EXPECT_NE(written.find("[Messenger]"), std::string::npos) << written;

    ASSERT_TRUE(testkit::WriteDemoInstallation(Install().string()));
    EXPECT_EQ(read(), written) << "a second run adds no second line";

    std::string chosen = written;
    chosen.replace(0, std::string("ItemPropsIcon=off").size(), "ItemPropsIcon=on");
    {
        std::ofstream file(settings, std::ios::binary | std::ios::trunc);
        file << chosen;
    }
    ASSERT_TRUE(testkit::WriteDemoInstallation(Install().string()));
    const std::string again = read();
    EXPECT_TRUE(again.starts_with("ItemPropsIcon=on\r\n")) << again;
    EXPECT_EQ(again.find("ItemPropsIcon=off"), std::string::npos) << again;
}

// The program writes the account's name into the installation's settings at every login: from the
// start they are for their user's eyes only, also when an earlier run left them readable by others.
TEST_F(DemoWorldClicks, TheDemoSettingsAreReadableByTheirUserOnly) {
    namespace fs = std::filesystem;
    const fs::path settings = Install() / "qx.cfg";
    const fs::perms userOnly = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all, userOnly);
    fs::permissions(settings, userOnly | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(testkit::WriteDemoInstallation(Install().string()));
    EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all, userOnly);
}

} // namespace
