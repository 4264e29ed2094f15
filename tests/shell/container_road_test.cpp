/*
 * Drives the client without a screen against a demo server and follows container and status
 * windows from mouse and key input to the packets the server receives. A test starts a server with
 * one account and one character, enters the world through EnterWorld, then acts on windows found
 * by the serial of their object. Answers arrive some steps after the action that asked for them,
 * so the tests wait with RunUntil for a condition instead of checking at once. Packets are counted
 * by their id, such as "0x07".
 */
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "net/account_session.h"
#include "net/cipher_constants.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "platform/clock.h"
#include "platform/secret_store.h"
#include "platform/sockets.h"
#include "resources/ascii_font.h"
#include "resources/hues.h"
#include "resources/tile_data.h"
#include "resources/unicode_font.h"
#include "settings/preferences.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_containers.h"
#include "testkit/demo_installation.h"
#include "testkit/demo_server.h"
#include "testkit/demo_server_thread.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "tests/shell/demo_road.h"
#include "ui/gump.h"
#include "ui/gump_ids.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_openers.h"
#include "ui/input_control.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/character/status_gump.h"
#include "windows/containers/container_gump.h"
#include "windows/containers/drag_gump.h"
#include "world/container.h"
#include "world/game_session.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/play_state.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The same pair goes to the server and into the login screen, so the two have to agree.
constexpr char Account[] = "demo";
constexpr char Password[] = "walnut-lantern55";
// The tests find objects by these serials, so they must match what the demo server sends.
constexpr uint32_t BackpackSerial = 0x40001002u;
constexpr uint32_t PotionSerial = 0x40001011u;
constexpr uint32_t ChestSerial = testkit::DemoContainers::ChestSerial;
constexpr uint32_t GuardSerial = 0x2004;
constexpr uint32_t DogSerial = 0x2001;

class ContainerRoad : public shelltest::DemoRoad {
  protected:
    void SetUp() override {
        DemoRoad::SetUp();
        LoadTileData();
    }

    // Sends one event with the left button and runs one step, so that it is handled before the
    // next one comes. Right clicks are injected by the tests themselves, as the button is fixed
    // here.
    void Mouse(platform::EventKind kind, int32_t x, int32_t y) {
        driver->Inject({.kind = kind, .button = platform::MouseButton::Left, .x = x, .y = y});
        driver->RunSteps(1);
    }

    // From the main menu on the server, logs in and plays the one character.
    bool EnterWorld(testkit::DemoServerThread& server) {
        StartOnMainMenu(server);
        if (!driver->RunSteps(2) || !ReachCharacterScreen(Account, Password)) {
            return false;
        }
        Type("\r");
        // Waiting for the chest as well as the active session lets a test use the chest as soon as
        // this returns true.
        return RunUntil(
            [] { return TheGameSession().Active() && FindObjectBySerial(ChestSerial) != nullptr; });
    }

    static ContainerGump* WindowOf(uint32_t serial) {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            auto* window = gump_cast<ContainerGump>(gump);
            // A closed window can still be in the list for a while, so it is passed over;
            // otherwise the chest's old window could be taken for the reopened one. gump_cast
            // gives null for windows of another kind.
            if (window != nullptr && window->OwnerSerial() == serial && !window->IsClosed()) {
                return window;
            }
        }
        return nullptr;
    }

    // The object once the server has sent it, or null when it does not come.
    DynamicObject* Arrived(uint32_t serial) {
        return RunUntil([serial] { return FindObjectBySerial(serial) != nullptr; })
                   ? FindObjectBySerial(serial)
                   : nullptr;
    }

    // Double-clicks a container on the ground and waits for its window.
    ContainerGump* Open(uint32_t serial) {
        // The object must already have arrived, because an unknown serial is looked up as null.
        UseObject(FindObjectBySerial(serial));
        return RunUntil([serial] { return WindowOf(serial) != nullptr; }) ? WindowOf(serial) : nullptr;
    }
};

TEST_F(ContainerRoad, AnItemIsDraggedFromTheBackpackWindowIntoTheChestWindow) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server));

    // Both windows open on arrival; the chest's is closed by a right click and opened again by using
    // the chest.
    ASSERT_TRUE(
        RunUntil([] { return WindowOf(BackpackSerial) != nullptr && WindowOf(ChestSerial) != nullptr; }));
    ContainerGump* backpack = WindowOf(BackpackSerial);
    backpack->MoveTo(20, 20, false);
    ContainerGump* chest = WindowOf(ChestSerial);
    // A window can be there before its contents, so the coins are waited for as well. ItemAt takes
    // coordinates relative to the window.
    ASSERT_TRUE(RunUntil([&] { return chest->ItemAt(70, 125) != nullptr; }));
    chest->MoveTo(330, 40, false);
    // Brought to the front so that the right click reaches the chest and not a window lying over
    // it.
    chest->BringToFront(false);
    // Worked out after the move: with the window's corner at 330, 40 the click goes to 430, 60.
    const int32_t chestX = chest->Left() + 100, chestY = chest->Top() + 20;
    Mouse(platform::EventKind::PointerMove, chestX, chestY);
    driver->Inject({.kind = platform::EventKind::ButtonDown,
                    .button = platform::MouseButton::Right,
                    .x = chestX,
                    .y = chestY});
    driver->Inject({.kind = platform::EventKind::ButtonUp,
                    .button = platform::MouseButton::Right,
                    .x = chestX,
                    .y = chestY});
    // The old window has to be gone before Open runs, since Open would otherwise find it and
    // return it straight away.
    ASSERT_TRUE(RunUntil([] { return WindowOf(ChestSerial) == nullptr; }));
    EXPECT_EQ(FindObjectBySerial(0x40001021u), nullptr) << "a closed window lets its contents go";
    // The old pointer belongs to the closed window and must not be used again, so it is replaced
    // here.
    chest = Open(ChestSerial);
    ASSERT_NE(chest, nullptr) << server.LogText();
    chest->MoveTo(330, 40, false);
    ASSERT_TRUE(RunUntil([&] { return chest->ItemAt(70, 125) != nullptr; })) << "the chest shows its coins";
    const DynamicObject* potion = FindObjectBySerial(PotionSerial);
    ASSERT_NE(potion, nullptr);
    // The potion's x and y are its corner inside the window; 5, 8 further in lies on its picture.
    EXPECT_EQ(backpack->ItemAt(potion->x + 5, potion->y + 8), potion);

    // Press on the potion, move past the drag threshold: the lift goes out and the picture follows.
    const int32_t pressX = backpack->Left() + potion->x + 5, pressY = backpack->Top() + potion->y + 8;
    // The press point is the same spot as above with the window's corner added, because the mouse
    // works in screen coordinates.
    Mouse(platform::EventKind::PointerMove, pressX, pressY);
    Mouse(platform::EventKind::ButtonDown, pressX, pressY);
    Mouse(platform::EventKind::PointerMove, pressX + 8, pressY + 8);
    ASSERT_TRUE(RunUntil([] { return TheDragGump() != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return server.Received("0x07") == 1; }));

    // Released over the chest window, it is dropped there and the server puts it in.
    Mouse(platform::EventKind::PointerMove, chest->Left() + 120, chest->Top() + 150);
    Mouse(platform::EventKind::ButtonUp, chest->Left() + 120, chest->Top() + 150);
    // The dragged picture is gone as soon as the release is handled. The potion's new owner is
    // waited for, since the move takes effect with the server's answer.
    EXPECT_EQ(TheDragGump(), nullptr);
    ASSERT_TRUE(RunUntil([] {
        const DynamicObject* moved = FindObjectBySerial(PotionSerial);
        return moved != nullptr && moved->Owner() != nullptr && moved->Owner()->Serial() == ChestSerial;
    }));
    EXPECT_EQ(server.Received("0x08"), 1u);
    // The potion keeps the grip it was lifted by, 5, 8 from its corner. Dropped at 120, 150 its
    // corner lies at 115, 142, and looking 5, 8 inside it leads back to 120, 150.
    EXPECT_EQ(chest->ItemAt(120 - 5 + 5, 150 - 8 + 8), FindObjectBySerial(PotionSerial));
    LogOutToMainMenu();
}

// The mobile's paperdoll opens and its status button is pressed; the paperdoll closes again.
void OpenStatusFromPaperdoll(DynamicObject* mobile) {
    // There is no delete here: once linked, the paperdoll is one of the open windows and is given
    // up through Close. OpenStatus is called directly, so no click has to hit the button.
    auto* doll = new PaperdollGump(0, 0, nullptr, mobile, "", false);
    doll->Link(nullptr);
    PaperdollGump::OpenStatus(doll);
    doll->Close();
}

} // namespace

TEST_F(ContainerRoad, TheGuardsHealthBarOpensAndShowsItsStatus) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server));

    DynamicObject* guard = Arrived(GuardSerial);
    ASSERT_NE(guard, nullptr);
    // Another status packet came last, so the paperdoll's status button asks for the guard's and the
    // server answers.
    ThePlayState().StatusSerial = 0;
    // Requests may have gone out before this point, so the test looks for a rise in the count and
    // not for a fixed number.
    const size_t requestsBefore = server.Received("0x34");
    OpenStatusFromPaperdoll(guard);
    // The bar is open at once, but its record fills only when the server answers, hence the wait
    // for the name below.
    Gump* opened = FindStatusGumpBySerial(GuardSerial);
    auto* bar = gump_cast<StatusGump>(opened);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsMinimised()) << "another mobile's window opens as its bar";
    ASSERT_TRUE(RunUntil([&] { return std::string(bar->Info().name.data()) == "Guard"; }))
        << server.LogText();
    EXPECT_GT(server.Received("0x34"), requestsBefore);
    EXPECT_EQ(bar->Info().hits, 35);
    EXPECT_EQ(bar->Info().maxHits, 50);
    EXPECT_EQ(OpenGumpById(guard, StatusGumpId), opened) << "asked again, the open bar is shown";

    // The bar is drawn on the headless screen: the first 76 of its 109 pixels filled.
    bar->MoveTo(100, 100, false);
    ASSERT_TRUE(driver->RunSteps(2));
    const Image16* texts = bar->LayerPicture(2);
    ASSERT_NE(texts, nullptr);
    // 35 of 50 hits on 109 pixels is 76.3, cut to 76. The bar starts at column 34, so 34 + 75 is
    // the last filled column and 34 + 76 the first empty one.
    EXPECT_NE(texts->PixelAt(34 + 75, 43), 0);
    EXPECT_NE(texts->PixelAt(34 + 75, 43), texts->PixelAt(34 + 76, 43)) << "filled and empty parts differ";

    const size_t extendedBefore = server.Received("0xBF");
    // The bar's corner was moved to 100, 100, so 110, 110 is a point on it.
    Mouse(platform::EventKind::PointerMove, 110, 110);
    driver->Inject({.kind = platform::EventKind::ButtonDown,
                    .button = platform::MouseButton::Right,
                    .x = 110,
                    .y = 110});
    driver->Inject(
        {.kind = platform::EventKind::ButtonUp, .button = platform::MouseButton::Right, .x = 110, .y = 110});
    ASSERT_TRUE(RunUntil([] { return FindStatusGumpBySerial(GuardSerial) == nullptr; }));
    EXPECT_TRUE(RunUntil([&] { return server.Received("0xBF") > extendedBefore; }))
        << "the server hears the bar closed";
}

// Other mobiles' status came after the player's on arrival, so the player's own window fills only
// from the server's answer to its request; it is written on the full window's text layer.
TEST_F(ContainerRoad, ThePlayersStatusWindowShowsTheStatusTheServerAnswers) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server));
    ASSERT_NE(Arrived(GuardSerial), nullptr);
    // ThePlayer() is null until the player's object is there, and it is dereferenced below.
    ASSERT_TRUE(RunUntil([] { return ThePlayer() != nullptr; }));
    // Makes the guard's status the latest one whatever order the packets came in, so that opening
    // the player's window has to ask the server.
    ThePlayState().StatusSerial = GuardSerial;

    OpenStatusFromPaperdoll(ThePlayer());
    auto* window = gump_cast<StatusGump>(FindStatusGumpBySerial(ThePlayer()->Serial()));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsMinimised()) << "the player's own window opens full";
    ASSERT_TRUE(RunUntil([&] { return std::string(window->Info().name.data()) == "Hero"; }))
        << server.LogText();
    EXPECT_EQ(window->Info().strength, 60);
    EXPECT_EQ(window->Info().maxHits, 60);
    ASSERT_TRUE(driver->RunSteps(2));
    const Image16* texts = window->LayerPicture(2);
    ASSERT_NE(texts, nullptr);
    // Counts the pixels that are not 0, the unpainted value. A lower bound of 100 shows that text
    // was drawn without tying the test to exact letter shapes.
    EXPECT_GT(texts->pixels.size() -
                  static_cast<size_t>(std::count(texts->pixels.begin(), texts->pixels.end(), 0)),
              100u)
        << "the name and the figures are written";
}

TEST_F(ContainerRoad, ThePlayerRenamesTheDogFromItsHealthBar) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server));

    DynamicObject* dog = Arrived(DogSerial);
    ASSERT_NE(dog, nullptr);
    OpenStatusFromPaperdoll(dog);
    StatusGump* bar = FindStatusGumpBySerial(DogSerial);
    ASSERT_NE(bar, nullptr);
    // The name must be open for editing before the click below, or the click would not give it the
    // keyboard.
    ASSERT_TRUE(RunUntil([&] { return bar->IsRenaming(); })) << server.LogText();
    bar->MoveTo(100, 100, false);
    ASSERT_TRUE(driver->RunSteps(2));

    // A click on the name puts the caret in it; the typed name goes to the server on Enter.
    Mouse(platform::EventKind::PointerMove, 100 + 20, 100 + 18);
    Mouse(platform::EventKind::ButtonDown, 100 + 20, 100 + 18);
    Mouse(platform::EventKind::ButtonUp, 100 + 20, 100 + 18);
    // Null when the click missed the name, because the focus is then not on an input control.
    auto* entry = gump_cast<InputControl>(KeyboardFocusGump());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetText(), "Dog");
    // Emptied first, so that the typed letters make up the whole name and do not join the old
    // "Dog".
    entry->SetText("");
    Type("Rex\r");
    ASSERT_TRUE(RunUntil([&] { return server.LogText().find("renamed the dog Rex") != std::string::npos; }))
        << server.LogText();
    // The server's log shows that the request arrived; the bar's own record is a separate matter
    // and is waited for on its own.
    EXPECT_TRUE(RunUntil([&] { return StatusRecordName(bar->Info()) == "Rex"; }))
        << StatusRecordName(bar->Info());
}
