/*
 * Drives the login screens with injected pointer and key events until a new character stands in
 * the world, then compares the creation data, the demo server's log and character list, and the
 * player's look. Window-relative clicks become screen events, each followed by a driver step, so a
 * check always sees the result of the click before it. The first test makes a custom character and
 * logs in again to see it kept; the second takes a ready-made profession. Pages are reached
 * through TheLoginWindows and choices through TheCharacterCreationData, and each test must create
 * its server before starting on the main menu.
 */
#include "gfx/pixel_layout.h"
#include "login/character_creation.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "login/login_windows.h"
#include "login/profession_file.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "platform/clock.h"
#include "platform/headless/headless_display.h"
#include "platform/secret_store.h"
#include "platform/sockets.h"
#include "resources/ascii_font.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/skill_names.h"
#include "resources/unicode_font.h"
#include "settings/preferences.h"
#include "testkit/demo_installation.h"
#include "testkit/demo_server_thread.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "tests/shell/demo_road.h"
#include "ui/button.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/hue_control.h"
#include "ui/input_control.h"
#include "ui/list_box_control.h"
#include "ui/scroll_choice_gump.h"
#include "ui/window_list_state.h"
#include "world/game_session.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The server is created with this pair and the login types the same pair, so both sides stay in
// agreement.
constexpr char Account[] = "maker";
constexpr char Password[] = "copper-kettle-92";

// The whole road of a new character: the demo server's character screen, its New button, the three
// creation pages by pointer and keys, and the world the new character enters.
class CreationRoad : public shelltest::DemoRoad {
  protected:
    void SetUp() override {
        DemoRoad::SetUp();
        LoadSkillNames();
    }

    // The headless display reports the pointer where the last event put it.
    void Pointer(platform::EventKind kind, int32_t x, int32_t y) {
        driver->Display().pointer = {x, y};
        driver->Inject({.kind = kind, .button = platform::MouseButton::Left, .x = x, .y = y});
        // One step per event, so a press has been handled before its release is injected.
        driver->RunSteps(1);
    }

    // A left click at a point of a window.
    void Click(const Gump* gump, int32_t x, int32_t y) {
        // The rectangle is read once, before the first event, so the gump is not touched again
        // even if the click closes it.
        const Rect screen = gump->ScreenRect();
        Pointer(platform::EventKind::PointerMove, screen.left + x, screen.top + y);
        Pointer(platform::EventKind::ButtonDown, screen.left + x, screen.top + y);
        Pointer(platform::EventKind::ButtonUp, screen.left + x, screen.top + y);
    }

    void ClickMiddle(const Gump* gump) { Click(gump, gump->Width() / 2, gump->Height() / 2); }

    bool LogInToCharacters() {
        // Dereferences the server, which must therefore exist. The first test calls this twice
        // with the same server, so the second login finds the character made after the first.
        StartOnMainMenu(*server);
        return ReachCharacterScreen(Account, Password);
    }

    static ProfessionButton* ButtonOf(const ProfessionGump& page, const char* name) {
        for (ProfessionButton* button : page.Buttons()) {
            // A null name asks for the button without an entry, which is the custom profession.
            // Otherwise both sides must be non-null before the names are compared. The result is
            // null when nothing matches, so callers must ask for a name the page currently shows.
            if ((button->Entry() == nullptr && name == nullptr) ||
                (button->Entry() != nullptr && name != nullptr && button->Entry()->name == name)) {
                return button;
            }
        }
        return nullptr;
    }

    // Opens the chooser from a skill field and clicks one of its rows.
    void ChooseSkillRow(ProfessionGump& page, int32_t field, int32_t row) {
        ClickMiddle(page.SkillField(field));
        SkillChoiceGump* chooser = page.SkillChooser();
        ASSERT_TRUE(chooser->IsVisible());
        // Rows count from 0 and start 10 pixels down; the extra 1 puts the click just inside the
        // row. With a row height of 20, row 2 is clicked at 10 + 40 + 1 = 51.
        Click(chooser, 40, 10 + row * chooser->RowHeight() + 1);
        EXPECT_FALSE(chooser->IsVisible());
    }

    // What the player sees of the appearance page: the login screens' side buttons stand clear of its
    // style lists and frames, and the skin swatch under its colour button shows the chosen colour.
    void ExpectSidesClearAndSwatchShown(const CharCreationGump& appearance) {
        const Rect page = appearance.ScreenRect();
        // On the page this spans x 82 to 233 and y 125 to 435, the right and bottom edges being
        // the first ones outside.
        const Rect leftFrame{page.left + 82, page.top + 125, page.left + 82 + 151, page.top + 125 + 310};
        int32_t sideButtons = 0;
        for (const Gump* child = appearance.FirstChild(); child != nullptr; child = child->NextSibling()) {
            // The side buttons are known only by their tooltip ids; other children of the page are
            // passed over.
            if (child->TooltipId() < FirstSideButtonTip || child->TooltipId() > LastSideButtonTip) {
                continue;
            }
            ++sideButtons;
            const Rect button = child->ScreenRect();
            // Being wholly to one side of the frame is enough, and touching edges count as clear:
            // a button whose left is at page x 233 passes.
            EXPECT_TRUE(button.right <= leftFrame.left || button.left >= leftFrame.right ||
                        button.bottom <= leftFrame.top || button.top >= leftFrame.bottom)
                << "side button of tooltip " << child->TooltipId() << " covers the style lists";
        }
        // Without this count the loop would also pass when it found no side button at all.
        EXPECT_GE(sideButtons, 4);

        const uint32_t start = platform::MonotonicTickMs();
        // Keeps the driver stepping for about 250 ms so the last frame can catch up with the
        // picked colour; it stops early if a step fails. The unsigned difference survives a wrap
        // of the tick counter: from 0xFFFFFFF0 to 0x10 is 32.
        while (platform::MonotonicTickMs() - start < 250 && driver->RunSteps(1)) {
            platform::SleepMs(5);
        }
        const platform::HeadlessDisplay& display = driver->Display();
        const int32_t x = page.left + 490 + 60, y = page.top + 154 + 16;
        // The sampled point is (550, 170) on the page. For a page at the origin of a frame 640
        // wide, the index is 170 * 640 + 550 = 109350, which must lie within the frame before it
        // is read.
        ASSERT_LT(y * display.lastFrameSize.width + x, static_cast<int32_t>(display.lastFrame.size()));
        // Hue colours are 555 values, while the frame may be stored as 565. Comparing them raw
        // would fail even for the right colour: full red is 0x7C00 in one and 0xF800 in the other.
        const uint16_t swatch = HueEntryColours(appearance.SkinHue())[16];
        EXPECT_EQ(display.lastFrame[static_cast<size_t>(y * display.lastFrameSize.width + x)],
                  display.lastFrameLayout == PixelLayout::Rgb565 ? Convert555To565(swatch) : swatch);
    }

    // The character in the world wears what the appearance page chose: a woman's body in the picked
    // skin, style 3's hair and the page's shirt and skirt hues.
    static void ExpectChosenLook(int32_t skinHue) {
        const PlayerMobile* player = ThePlayer();
        ASSERT_NE(player, nullptr);
        // The expected hues come from the shared creation data. The check after the second login
        // therefore depends on logging out and in leaving that data unchanged.
        const CharacterCreationData& sent = TheCharacterCreationData();
        EXPECT_EQ(player->Body(), 0x191);
        // The mask drops the two top bits of the hue. The page counts skin hues from one lower
        // than the world does, so a page value of 1001 is worn as 1002.
        EXPECT_EQ(player->hue & 0x3FFF, skinHue + 1);
        const auto wears = [player](size_t layer, uint16_t graphic, uint16_t hue) {
            const DynamicObject* item = player->layers[layer];
            // Stops before a null item is read, but leaves only this lambda, so the other layers
            // are still checked.
            ASSERT_NE(item, nullptr) << "layer " << layer;
            // A graphic of 0 means that only the hue matters, as for the shirt and skirt below.
            if (graphic != 0) {
                EXPECT_EQ(item->graphic, graphic) << "layer " << layer;
            }
            EXPECT_EQ(item->hue, hue) << "layer " << layer;
        };
        wears(11, 8253, sent.hairHue);
        wears(5, 0, sent.shirtHue);
        wears(4, 0, sent.pantsHue);
        EXPECT_EQ(player->layers[16], nullptr) << "no beard";
    }

    // Both ends belong to the range.
    static constexpr int32_t FirstSideButtonTip = 100000, LastSideButtonTip = 100011;

    // Null until a test fills it with its own list of characters. The fixture owns it, so it
    // outlives the test body and TearDown.
    std::unique_ptr<testkit::DemoServerThread> server;
};

TEST_F(CreationRoad, ACustomCharacterIsMadePageByPageAndKeptByTheServer) {
    // One existing character makes the login stop at the character screen, and puts the new one in
    // slot 1.
    server =
        std::make_unique<testkit::DemoServerThread>(Account, Password, std::vector<std::string>{"Elder"});
    ASSERT_TRUE(server->Opened());
    ASSERT_TRUE(LogInToCharacters());
    ASSERT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 1);

    Picture("character_screen.png");
    ClickMiddle(TheLoginWindows().characterScreen->NewButton());
    ASSERT_TRUE(TheLoginWindows().professionPage);
    ProfessionGump& page = *TheLoginWindows().professionPage.Get();
    EXPECT_TRUE(page.IsVisible());
    EXPECT_FALSE(TheLoginWindows().characterScreen->IsVisible());
    Picture("profession_page.png");

    ClickMiddle(ButtonOf(page, nullptr));
    ASSERT_TRUE(TheCharacterCreationData().CustomProfessionChosen);
    // Field and row advance together, so the three fields take rows 0, 1 and 2 and end up with
    // different skills.
    for (int32_t field = 0; field < 3; ++field) {
        ChooseSkillRow(page, field, field);
    }
    // The intelligence thumb pressed by the pointer and dragged to the right end.
    SliderThumbGump* thumb = page.StatSlider(2)->ThumbGump();
    // Taken before the drag, because the release below is placed relative to where the thumb
    // started, not where it ends.
    const Rect at = thumb->ScreenRect();
    Pointer(platform::EventKind::PointerMove, at.left + 2, at.top + 2);
    Pointer(platform::EventKind::ButtonDown, at.left + 2, at.top + 2);
    EXPECT_TRUE(thumb->IsDragging());
    // The drag is handed straight to the thumb in its own coordinates; the release then follows at
    // the matching screen point, 200 to the right.
    thumb->OnMouseDrag(200, 2);
    Pointer(platform::EventKind::ButtonUp, at.left + 200, at.top + 2);
    EXPECT_EQ(page.StatSlider(2)->Value(), 60);
    Picture("profession_custom.png");
    const CharacterCreationData chosen = TheCharacterCreationData();
    EXPECT_EQ(chosen.intel, 60);
    // The three stats share 80 points. With intelligence at 60, the page must have brought
    // strength and dexterity down to 20 together.
    EXPECT_EQ(chosen.str + chosen.dex + chosen.intel, 80);
    EXPECT_NE(chosen.skill1, chosen.skill2);
    EXPECT_NE(chosen.skill2, chosen.skill3);

    Click(&page, 610 + 5, 445 + 5);
    ASSERT_TRUE(TheLoginWindows().appearancePage);
    CharCreationGump& appearance = *TheLoginWindows().appearancePage.Get();
    EXPECT_FALSE(page.IsVisible());
    // No click comes first, so the name entry must already take the keys when the page opens.
    Type("Newcomer");
    EXPECT_EQ(appearance.NameEntry()->GetText(), "Newcomer");
    ClickMiddle(appearance.GenderButton(0));
    // The button's index is not the gender: clicking button 0 gives gender 1, which the world
    // later shows as body 0x191.
    EXPECT_EQ(appearance.Gender(), 1);
    ClickMiddle(appearance.HairField());
    // The opened list holds the mouse capture, which is how the test gets at it. The cast gives
    // null if something else holds it.
    ListBoxControl* list = gump_cast<ListBoxControl>(TheWindowList().MouseCapture.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemCount(), 11);
    list->Close();
    // The value is set without picking a row, so the page has to be told of the change by hand.
    // Style 3 is what later appears as hair graphic 8253.
    appearance.HairField()->SetNumericValue(3);
    appearance.OnChildChanged(appearance.HairField());
    ClickMiddle(appearance.ColourButton(CharCreationGump::Skin));
    EXPECT_TRUE(appearance.HuePanel(CharCreationGump::SkinPanel)->IsVisible());
    Click(appearance.HuePanel(CharCreationGump::SkinPanel), 30, 40);
    EXPECT_FALSE(appearance.HuePanel(CharCreationGump::SkinPanel)->IsVisible()) << "the pick settles";
    Picture("appearance_page.png");
    // Copied now because the page is gone once the world is entered, and the value is still needed
    // after both logins.
    const int32_t skinHue = appearance.SkinHue();
    ExpectSidesClearAndSwatchShown(appearance);

    Type("\r");
    ASSERT_TRUE(TheLoginWindows().startCityPage);
    StartCityMapGump& map = *TheLoginWindows().startCityPage.Get();
    EXPECT_TRUE(map.IsVisible());
    Picture("city_map.png");
    const StartCity& city = StartCities[0];
    Click(&map, city.labelX + 3, city.labelY + 2);
    EXPECT_EQ(map.Chosen(), 0);
    Picture("city_map_chosen.png");
    Click(&map, 610 + 5, 445 + 5);

    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    Picture("world.png");
    EXPECT_STREQ(TheAccountSession().CharacterName, "Newcomer");
    ExpectChosenLook(skinHue);
    EXPECT_FALSE(TheLoginWindows().professionPage);
    EXPECT_FALSE(TheLoginWindows().appearancePage);
    EXPECT_FALSE(TheLoginWindows().startCityPage);
    EXPECT_EQ(server->Characters(), (std::vector<std::string>{"Elder", "Newcomer"}));
    const std::vector<std::string> log = server->Log();
    // Exactly one creation request may reach the server; a key or click that sent it twice would
    // give 2.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("received 0x00, 104 bytes") != std::string::npos;
                            }),
              1);

    const CharacterCreationData& sent = TheCharacterCreationData();
    EXPECT_EQ(sent.gender, 1);
    EXPECT_EQ(sent.hairGraphic, 8253);
    EXPECT_EQ(sent.facialHairGraphic, 0);
    // Elder holds slot 0.
    EXPECT_EQ(sent.slot, 1);
    EXPECT_EQ(sent.startCity, 0) << "the demo server lists one city: the first of the map";
    EXPECT_EQ(sent.skinHue, skinHue + 1);
    // The server read the same choices from the request.
    const auto skill = [](int32_t number, int32_t value) {
        return std::to_string(number) + " at " + std::to_string(value);
    };
    // Must match the wording of the server's log letter by letter; skill(34, 50), for instance,
    // contributes "34 at 50".
    const std::string made = "\"Newcomer\" is made with skills " + skill(sent.skill1, sent.value1) + ", " +
                             skill(sent.skill2, sent.value2) + ", " + skill(sent.skill3, sent.value3) +
                             " and hair 8253";
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [&made](const std::string& line) { return line.find(made) != std::string::npos; }),
        1)
        << made;
    LogOutToMainMenu();
    driver->RunSteps(2);

    // The next login lists the new character, who keeps the look.
    ASSERT_TRUE(LogInToCharacters());
    ASSERT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 2);
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(1), "Newcomer");
    // Row 0 is Elder, so the new character has to be selected before Enter.
    TheLoginWindows().characterScreen->SelectRow(1);
    Type("\r");
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    ExpectChosenLook(skinHue);
    LogOutToMainMenu();
}

TEST_F(CreationRoad, AReadyMadeProfessionCreatesRightAfterTheName) {
    server = std::make_unique<testkit::DemoServerThread>(Account, Password, std::vector<std::string>{});
    ASSERT_TRUE(server->Opened());
    // The login is typed step by step because LogInToCharacters waits for the character screen,
    // which this empty account passes by.
    StartOnMainMenu(*server);
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(TheLoginWindows().accountLogin); }));
    Type("\t");
    Type(Account);
    Type("\t");
    Type(Password);
    Type("\r");
    ASSERT_TRUE(
        RunUntil([] { return TheLoginWindows().serverList && TheLoginWindows().serverList->IsVisible(); }));
    Type("\r");
    // An account without characters goes straight to the profession page.
    ASSERT_TRUE(RunUntil(
        [] { return TheLoginWindows().professionPage && TheLoginWindows().professionPage->IsVisible(); }));
    ProfessionGump& page = *TheLoginWindows().professionPage.Get();
    ClickMiddle(ButtonOf(page, "crafters"));
    // Choosing a category swaps the buttons within the same page, so the next button has to be
    // looked up afresh.
    ASSERT_EQ(page.Buttons().size(), 2u);
    Picture("profession_category.png");
    ClickMiddle(ButtonOf(page, "tailor"));
    ASSERT_TRUE(TheLoginWindows().appearancePage);
    Type("Threadbare");
    // With a ready-made profession, Enter on the name leads to the world without the city map.
    Type("\r");
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    EXPECT_STREQ(TheAccountSession().CharacterName, "Threadbare");
    const CharacterCreationData& sent = TheCharacterCreationData();
    // None of these numbers was entered in the test; they come with the chosen profession.
    EXPECT_EQ(sent.professionId, 11);
    EXPECT_EQ(sent.skill1, 34);
    EXPECT_EQ(sent.value1, 50);
    EXPECT_EQ(sent.dex, 40);
    EXPECT_EQ(sent.slot, 0);
    EXPECT_EQ(sent.startCity, 0) << "a random city among those the server lists";
    EXPECT_EQ(server->Characters(), (std::vector<std::string>{"Threadbare"}));
    LogOutToMainMenu();
}

} // namespace
