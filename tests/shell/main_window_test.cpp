/*
 * Checks the main window by feeding it events and reading back sizes, title, focus, typed text,
 * war state and open windows. Events take one of two ways: driver.Inject queues them for the next
 * pass of the loop, while MainWindowProc is called directly and handles one at once. The headless
 * display is both input and result, as tests set its screen size or full-screen flag and then read
 * its client size. Much of the state is global, so tests reset the options, fonts, macros and
 * screen mode they touch. Rules that need no window, such as client sizes and paste limits, are
 * checked as plain tables.
 */
#include "audio/audio_services.h"
#include "chat/chat_settings.h"
#include "chat/speech_entry.h"
#include "chat/translation_client.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "net/account_session.h"
#include "net/ping_service.h"
#include "platform/browser.h"
#include "platform/clock.h"
#include "platform/end_request.h"
#include "platform/headless/headless_display.h"
#include "resources/ascii_font.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "settings/options.h"
#include "shell/clipboard_paste.h"
#include "shell/macro_list.h"
#include "shell/macro_player.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/web_browser.h"
#include "shell/window_room.h"
#include "testkit/data_file_set.h"
#include "testkit/fonts_writer.h"
#include "testkit/fresh_state.h"
#include "testkit/headless_driver.h"
#include "testkit/message_boxes.h"
#include "testkit/temp_install.h"
#include "testkit/translation_connection.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/waiting_gump.h"
#include "ui/window_list_state.h"
#include "view/world_view_frame.h"
#include "windows/options/options_gump.h"
#include "world/game_session.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::Event;
using platform::EventKind;
namespace vk = platform::vk;

// The cases run in and out of the world: a session begins, or the last one ends.
void SetInWorld(bool inWorld) {
    // The tables call this for each case whatever the last one left, so Begin can follow Begin and
    // End can follow End.
    if (inWorld) {
        TheGameSession().Begin();
    } else {
        TheGameSession().End();
    }
}

// Matches the whole recorded text, among all calls since the record was last cleared. A test that
// asks about one step has to clear StubCalls() before it.
bool Traced(const std::string& call) {
    for (const auto& recorded : StubCalls()) {
        if (recorded == call) {
            return true;
        }
    }
    return false;
}

class MainWindow : public testkit::FreshStateTest {
  protected:
    void SetUp() override { driver.OpenMainWindow(); }
    // The focus is shared by the whole program, so it is dropped here and does not reach the next
    // test.
    void TearDown() override { ClearKeyboardFocus(); }
    Event Key(uint32_t virtualKey, EventKind kind = EventKind::KeyDown) {
        return {.kind = kind, .virtualKey = virtualKey};
    }
    testkit::HeadlessDriver driver;
};

TEST_F(MainWindow, OpensWithTheProductTitleAndAGameAreaOf640By480) {
    EXPECT_TRUE(driver.Display().windowOpen);
    EXPECT_EQ(driver.Display().title, u"Tolvar Online");
    // With the headless display the window's handle is simply the address of the display object.
    EXPECT_EQ(TheMainWindowState().handle, &driver.Display());
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 640);
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.height, 480);
}

TEST_F(MainWindow, SetWindowTitleAppendsTheTextAfterADash) {
    SetWindowTitle("Shard One");
    EXPECT_EQ(driver.Display().title, u"Tolvar Online - Shard One");
    // Null takes the dash away together with the text.
    SetWindowTitle(nullptr);
    EXPECT_EQ(driver.Display().title, u"Tolvar Online");
}

TEST_F(MainWindow, ResizingRoundsTheGameAreaUpToMultiplesOf4) {
    TheMainWindowState().resizable = true;
    // 701 becomes 704 (176 x 4) and 503 becomes 504 (126 x 4). The window itself must take the
    // rounded size too, or it would differ from the game area drawn in it.
    MainWindowProc({.kind = EventKind::Resized, .x = 701, .y = 503});
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 704);
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.height, 504);
    EXPECT_EQ(driver.Display().clientSize, (platform::Size{704, 504}));
}

TEST(ClientSizeRule, AsATable) {
    struct Case {
        const char* name;
        platform::Size requested;
        bool resizable;
        platform::Size expected;
    };
    const platform::Size view{640, 480};
    const platform::Size screen{1024, 768};
    // The view is the lower bound and the screen the upper one; a window that is not resizable
    // gets the view whatever was asked. Both bounds are multiples of 4 already, so a bounded size
    // needs no more rounding.
    const Case cases[] = {
        {"rounded up", {701, 503}, true, {704, 504}},
        {"raised to the view", {300, 200}, true, {640, 480}},
        {"limited to the screen", {2000, 1500}, true, {1024, 768}},
        {"fixed size snaps back", {701, 503}, false, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConstrainClientSize(c.requested, c.resizable, view, screen), c.expected);
    }
}

TEST(RoomForAWindow, AsATable) {
    struct Case {
        const char* name;
        platform::Size client;
        platform::Size needed;
        platform::Size screen;
        platform::Size expected;
    };
    // Width and height are worked out apart: a client of 900 x 480 that must hold 835 x 702 keeps
    // its 900 and only grows to 704, which is 702 rounded up to a multiple of 4. The screen limits
    // growth but never takes away what the window already has, and a screen of 0 x 0 sets no
    // limit.
    const Case cases[] = {
        {"the mahjong table and its panel at 640 x 480", {640, 480}, {835, 702}, {1280, 1024}, {836, 704}},
        {"already room enough", {1024, 768}, {835, 702}, {1280, 1024}, {1024, 768}},
        {"only taller", {900, 480}, {835, 702}, {1280, 1024}, {900, 704}},
        {"no larger than the screen", {640, 480}, {835, 702}, {800, 600}, {800, 600}},
        {"a screen smaller than the window never shrinks it", {640, 480}, {835, 702}, {600, 400}, {640, 480}},
        {"no screen known", {640, 480}, {835, 702}, {0, 0}, {836, 704}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClientSizeToHold(c.client, c.needed, c.screen), c.expected);
    }
}

TEST_F(MainWindow, AWindowNeedingRoomGrowsAResizableWindowAndItsGameArea) {
    TheMainWindowState().resizable = true;
    driver.Display().screenSize = {1280, 1024};
    MakeRoomForWindow({835, 702});
    EXPECT_EQ(driver.Display().clientSize, (platform::Size{836, 704}));
    // The test sends the size notice itself, as the window system would, before it reads the game
    // area.
    MainWindowProc({.kind = EventKind::Resized, .x = 836, .y = 704});
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 836);
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.height, 704);

    // A window held at its size (a 640 x 480 screen, the login screens) or one full screen stays.
    MainWindowProc({.kind = EventKind::Resized, .x = 640, .y = 480});
    // The event brings the game area back to 640 x 480 and this line does the same for the
    // display, so both refusals below start from the small size.
    driver.Display().clientSize = {640, 480};
    TheMainWindowState().resizable = false;
    MakeRoomForWindow({835, 702});
    EXPECT_EQ(driver.Display().clientSize, (platform::Size{640, 480}));
    // Resizable again, so that full screen alone is the reason for the second refusal.
    TheMainWindowState().resizable = true;
    driver.Display().fullScreen = true;
    MakeRoomForWindow({835, 702});
    driver.Display().fullScreen = false;
    EXPECT_EQ(driver.Display().clientSize, (platform::Size{640, 480}));
}

// When the window that needed the room closes, the main window goes back to the size it had, unless
// the player sized it otherwise meanwhile or it is full screen.
TEST_F(MainWindow, TheRoomAWindowNeededIsGivenBackWhenItCloses) {
    struct Case {
        const char* name;
        bool grow;
        platform::Size sizedMeanwhile;
        bool fullScreen;
        platform::Size expected;
    };
    // An empty sizedMeanwhile means the player left the window alone.
    const Case cases[] = {
        {"back to the size before", true, {}, false, {640, 480}},
        {"sized by the player since", true, {900, 720}, false, {900, 720}},
        {"full screen keeps its size", true, {}, true, {836, 704}},
        {"nothing grown, nothing given back", false, {}, false, {640, 480}},
    };
    TheMainWindowState().resizable = true;
    driver.Display().screenSize = {1280, 1024};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Display().clientSize = {640, 480};
        if (c.grow) {
            MakeRoomForWindow({835, 702});
            EXPECT_EQ(driver.Display().clientSize, (platform::Size{836, 704}));
        }
        if (c.sizedMeanwhile.width != 0) {
            // Stands for the player dragging the border. The size is then no longer the 836 x 704
            // that was made for the window, and GiveBackRoom must leave it as it is.
            driver.Display().clientSize = c.sizedMeanwhile;
        }
        driver.Display().fullScreen = c.fullScreen;
        GiveBackRoom();
        // Cleared before the check so that the next case can grow the window again;
        // MakeRoomForWindow does nothing in full screen.
        driver.Display().fullScreen = false;
        EXPECT_EQ(driver.Display().clientSize, c.expected);
    }
    // Two windows needing room in turn: the size from before the first comes back.
    driver.Display().clientSize = {640, 480};
    // The first call grows the window to 700 x 500 and the second to 836 x 704. The second must
    // not overwrite the remembered size, or the single GiveBackRoom would stop at 700 x 500.
    MakeRoomForWindow({700, 500});
    MakeRoomForWindow({835, 702});
    GiveBackRoom();
    EXPECT_EQ(driver.Display().clientSize, (platform::Size{640, 480}));
}

TEST_F(MainWindow, AFixedSizeWindowSnapsBackToTheView) {
    TheMainWindowState().resizable = false;
    // The same request gives 704 x 504 on a resizable window; here it is dropped and the view's
    // size is set on the display again.
    MainWindowProc({.kind = EventKind::Resized, .x = 701, .y = 503});
    TheMainWindowState().resizable = true;
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 640);
    EXPECT_EQ(driver.Display().clientSize, (platform::Size{640, 480}));
}

TEST_F(MainWindow, CloseOutsideTheWorldEndsTheLoop) {
    driver.Inject({.kind = EventKind::CloseRequested});
    EXPECT_FALSE(driver.RunPass()) << "the destroyed window's quit event ends the loop";
    EXPECT_FALSE(driver.Display().windowOpen);
}

TEST_F(MainWindow, CloseInTheWorldQuitsTheGameThroughItsOwnSteps) {
    TheGameSession().Begin();
    // Gives the wipe something to remove; with an empty buffer the check below would hold without
    // it. snprintf keeps within the buffer and ends the text with a zero.
    std::snprintf(TheAccountSession().AccountPassword, sizeof TheAccountSession().AccountPassword, "%s",
                  "hunter2");
    driver.Inject({.kind = EventKind::CloseRequested});
    EXPECT_FALSE(driver.RunSteps(2)) << "without server-kept files the quit ends the loop at once";
    EXPECT_STREQ(TheAccountSession().AccountPassword, "") << "the password is wiped on the way out";
}

TEST_F(MainWindow, AnEndRequestEndsTheLoopAtOnceOnTheMenuAndInTheWorld) {
    // In this style the child process of a death test starts the test program afresh and runs this
    // test up to the statement, which does not depend on threads surviving a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int Ended = 7;
    for (const bool inWorld : {false, true}) {
        for (const int signalNumber : {SIGTERM, SIGINT}) {
            SetInWorld(inWorld);
            EXPECT_EXIT(
                {
                    platform::InstallEndRequestHandlers();
                    std::raise(signalNumber);
                    const bool ended = !driver.RunPass();
                    std::_Exit(ended && !driver.Display().windowOpen ? Ended : 3);
                },
                testing::ExitedWithCode(Ended), "")
                << (inWorld ? "in the world, " : "on the menu, ") << "signal " << signalNumber;
        }
    }
}

// Kept outside the test because the callback is a plain function with no place for state of its
// own. The test sets it to zero before it runs the loop.
int PingResultsTold = 0;

void CountPingResults(int) {
    ++PingResultsTold;
}

TEST_F(MainWindow, EveryPassTellsTheServerListOfNewPingResults) {
    PingSettings settings;
    settings.localPort = 0;
    settings.quietIntervalMs = 0;
    PingService::Start(settings);
    GetPingService()->SetCallback(CountPingResults);
    PingResultsTold = 0;
    const uint32_t start = platform::MonotonicTickMs();
    // Runs passes until the first result or for five seconds, so a loop that never tells anyone
    // ends in a failed check and not in a hang.
    while (PingResultsTold == 0 && platform::MonotonicTickMs() - start < 5000) {
        driver.RunPass();
    }
    PingService::Stop();
    EXPECT_GT(PingResultsTold, 0);
}

TEST_F(MainWindow, EveryPassReadsTranslationAnswersWithoutWaitingForInput) {
    testkit::TranslationPeer peer;
    ASSERT_TRUE(testkit::ConnectTranslationTo(peer, "enu"));
    ASSERT_TRUE(SetTranslationSourceLanguage("deu"));
    std::u16string heard;
    const int32_t id = RequestTranslation(
        std::nullopt, u"hallo",
        [&heard](std::optional<std::u16string_view>, std::u16string_view text) { heard = text; });
    // The answer below is written under this id, which ties it to the request, so the test cannot
    // go on without a valid one.
    ASSERT_GT(id, 0);
    ASSERT_TRUE(peer.Write(testkit::TranslationPeer::Answer(id, u"hello")));
    // No key and no click: the passes alone read the answer.
    const uint32_t start = platform::MonotonicTickMs();
    while (heard.empty() && platform::MonotonicTickMs() - start < 5000) {
        driver.RunPass();
    }
    EXPECT_EQ(heard, u"hello");
    // The callback holds a reference to the local text, so the translation is shut down before
    // that text goes out of scope.
    ShutdownTranslation();
}

TEST_F(MainWindow, ADestroyDuringAModeSwitchDoesNotEndTheProgram) {
    // The steps compose the windows; this test has no installation to draw a menu bar from.
    SetBoolOption(u"DisableMenubar", true);
    // While this flag is set, a destroyed window counts as one being replaced and the loop goes
    // on; without it the destruction ends the loop, as it does after a close request. Two steps
    // later the window is open again.
    TheMainWindowState().modeSwitchInProgress = true;
    DestroyMainWindow();
    TheMainWindowState().modeSwitchInProgress = false;
    EXPECT_TRUE(driver.RunSteps(2));
    EXPECT_TRUE(driver.Display().windowOpen);
    SetBoolOption(u"DisableMenubar", false);
}

TEST_F(MainWindow, AltEnterTogglesFullScreenAndStillReachesTheKeyPath) {
    driver.Inject({.kind = EventKind::KeyDown, .virtualKey = vk::Return, .altDown = true});
    driver.RunPass();
    EXPECT_TRUE(IsFullScreenActive());
    EXPECT_TRUE(driver.Display().fullScreen);
    // The flag has to be down again after the switch. Left up, it would keep the next real
    // destruction of the window from ending the loop.
    EXPECT_FALSE(TheMainWindowState().modeSwitchInProgress);
    SwitchToWindowedMode();
}

TEST(Accelerators, OnlyTheExactModifiersProduceACommand) {
    // The last of the three flags is Alt, and 0 means no command. Taking one modifier away from
    // 'F' or from Return is enough to lose the command, and 'Z' gives a different one depending on
    // which modifier is held.
    EXPECT_EQ(AcceleratorCommandFor('F', true, true, false), command::FootstepsToggle);
    EXPECT_EQ(AcceleratorCommandFor('F', true, false, false), 0u);
    EXPECT_EQ(AcceleratorCommandFor(vk::Return, false, false, true), command::FullScreenToggle);
    EXPECT_EQ(AcceleratorCommandFor(vk::Return, false, false, false), 0u);
    EXPECT_EQ(AcceleratorCommandFor('Z', true, false, false), command::UndoAccelerator);
    EXPECT_EQ(AcceleratorCommandFor('Z', false, false, true), command::AltZAccelerator);
}

// The data files of an install named by "-r" for the length of a scope: windows that read them
// (the radar's colours) find them.
class ScopedInstall {
  public:
    // The order matters: the files must be on disk and the arguments must name their folder before
    // DataFile::Init looks for them. The argument list points into the member strings, so path_
    // gets its final value before its pointer is taken.
    ScopedInstall() {
        std::filesystem::create_directories(folder_.Path());
        testkit::WriteRequiredDataFiles(folder_.Path());
        path_ = folder_.PathText();
        arguments_ = {program_.data(), option_.data(), path_.data()};
        SetCommandLineArguments(static_cast<int>(arguments_.size()), arguments_.data());
        DataFile::Init();
    }
    ~ScopedInstall() {
        // The data files are shut down while the folder is still there, since members are
        // destroyed only after this body. The arguments are then withdrawn, as they point into
        // strings about to go.
        DataFile::Shutdown();
        SetCommandLineArguments(0, nullptr);
    }
    // A copy would carry pointers into the strings of the object it was copied from.
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

  private:
    testkit::TempInstall folder_;
    std::string path_, program_ = "qx", option_ = "-r";
    std::vector<char*> arguments_;
};

TEST_F(MainWindow, CommandTable) {
    // Declared first and so destroyed last, after the windows opened by the commands have been
    // closed.
    const ScopedInstall install;
    struct Case {
        uint32_t id;
        bool inWorld;
        bool handled;
        const char* traced; // null: nothing reaches a neighbour
    };
    // Handled means only that the command is known here: opening the options or the radar outside
    // the world is still answered with true. The two accelerator commands and the unknown id are
    // answered with false.
    const Case cases[] = {
        // Without the options art the window does not open; a message box says so (checked below).
        {command::Options, true, true, nullptr},
        {command::OptionsAlternate, true, true, nullptr},
        {command::Options, false, true, nullptr},
        // Checked below: the radar opens in its small form.
        {command::Radar, true, true, nullptr},
        {command::Radar, false, true, nullptr},
        {command::MusicToggle, false, true, nullptr}, // checked below: the music is off
        // Sends the help request; with no connection here nothing leaves.
        {command::HelpRequest, false, true, nullptr},
        // Checked below: the new screen buffer is redrawn whole.
        {command::FullScreenToggleMenu, false, true, nullptr},
        {command::UndoAccelerator, false, false, nullptr},
        {command::AltZAccelerator, false, false, nullptr},
        {40002, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        StubCalls().clear();
        SetInWorld(c.inWorld);
        // Lowered before each command, so that a raised flag afterwards is the work of that
        // command.
        TheWorldViewFrame().FullRedrawPending = false;
        EXPECT_EQ(HandleMenuCommand(c.id), c.handled);
        if (c.id == command::FullScreenToggleMenu) {
            EXPECT_TRUE(TheWorldViewFrame().FullRedrawPending);
        }
        if (c.traced != nullptr) {
            EXPECT_TRUE(Traced(c.traced));
        } else {
            EXPECT_TRUE(StubCalls().empty());
        }
    }
    EXPECT_FALSE(IsMusicEnabled());
    // The table's music command turned the music off; this turns it on again for later tests.
    SetMusicEnabled(true);
    const Gump* radar = TheWindowList().TheRadarGump.Get();
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->ArtId(), 5010);
    EXPECT_TRUE(IsFullScreenActive()) << "the full-screen command switched";
    // Three rows ask for the options, yet the whole table leaves just two boxes, so a request can
    // be handled without a box.
    ASSERT_EQ(driver.Display().messageBoxes.size(), 2u);
    EXPECT_EQ(driver.Display().messageBoxes[0].text, "Missing ClientCfg GUMP art!");
    EXPECT_EQ(driver.Display().messageBoxes[0].caption, "Error");
    ASSERT_NE(TheWindowList().TheRadarGump.Get(), nullptr) << "the radar command opened the radar";
    TheWindowList().TheRadarGump.Get()->Close();
    // Close is followed by this call wherever a test gets rid of a window; it finishes off the
    // gumps that were closed.
    FlushClosedGumps();
    SwitchToWindowedMode();
}

// Notes the keys it is given and does nothing else with them, so a test can tell exactly what
// arrived.
struct RecordingGump : Gump {
    std::vector<int> keys;
    void OnKey(int code) override { keys.push_back(code); }
    // Adds the kind that the paste rule looks for, which turns this gump into a one-line entry in
    // its eyes.
    void MakeInputControl() { AddKind(GumpKind::InputControl); }
};

// Lets a test choose which child waits for a key; with captureField null there is none. It also
// counts the change notices that come back from the children.
struct RecordingOptions : OptionsGump {
    int childChanges = 0;
    Gump* captureField = nullptr;
    void OnChildChanged(Gump*) override { ++childChanges; }
    Gump* KeyCaptureField() const override { return captureField; }
};

TEST_F(MainWindow, NavigationKeysGoToTheFocusedWindowAndOthersToTheSpeechLineWithoutOne) {
    // In the world, an empty speech line walks with the navigation keys; each walk request notes its
    // tick, which shows whether a key reached the line.
    constexpr uint32_t NoWalkRequest = 0xFFFFFFFFu;
    TheGameSession().Begin();
    TheSpeechEntry().Reset();
    // A reference, so the checks below read the live value after the keys have been handled.
    uint32_t& lastWalkRequest = TheWorldModel().walk.lastRequestTick;
    lastWalkRequest = NoWalkRequest;
    RecordingGump focus;
    SetKeyboardFocus(&focus);
    MainWindowProc(Key(vk::Home));
    MainWindowProc(Key(vk::Delete));
    MainWindowProc(Key('A'));
    // Navigation keys arrive as 0xE000 plus the virtual key, which keeps them apart from character
    // codes. The 'A' is missing because a letter's key press alone sends nothing: letters come in
    // text events.
    EXPECT_EQ(focus.keys, (std::vector<int>{0xE000 + vk::Home, 0xE000 + vk::Delete}));
    EXPECT_EQ(lastWalkRequest, NoWalkRequest) << "the focused window kept the keys from the speech line";
    ClearKeyboardFocus();
    MainWindowProc(Key(vk::Home));
    EXPECT_NE(lastWalkRequest, NoWalkRequest) << "without a focus the speech line took the key";
}

TEST_F(MainWindow, TheCharacterOfAKeyAMacroTookWithAltNeverReachesTheSpeechLine) {
    // The window system may put a wake-up, a pointer move or a focus notice between an Alt chord and
    // the character it makes of it, and the keyboard state may miss an Alt held across a focus change
    // (a full-screen switch) while the key event still carries it.
    const Event wake{.kind = EventKind::Wake};
    const Event move{.kind = EventKind::PointerMove, .x = 5, .y = 5};
    const Event focus{.kind = EventKind::FocusGained};
    struct Case {
        const char* name;
        bool altInKeyboardState;
        bool altInEvent;
        std::vector<Event> between;
        bool macroRuns;
        std::u16string spoken;
    };
    // Alt is given twice, once in the keyboard state and once in the event, so that either can be
    // wrong alone. The fourth row has it only in the event and the macro must still run.
    const Case cases[] = {
        {"the character follows the key", true, true, {}, true, u""},
        {"a wake-up comes between", true, true, {wake}, true, u""},
        {"a pointer move and a focus notice come between", true, true, {move, focus}, true, u""},
        {"the keyboard state missed the Alt press", false, true, {wake}, true, u""},
        {"no Alt at all: the key types", false, false, {wake}, false, u"c"},
    };
    const std::vector<uint8_t> glyphs =
        testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(6, 10, 0x7FFF));
    size_t position = 0;
    // No install is loaded in this test, so a font made in memory fills slot 3; the slot is
    // emptied again at the end.
    AsciiFont::ReplaceSlot(3, AsciiFont::ReadGlyphs(glyphs, position));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheGameSession().Begin();
        TheSpeechEntry().Reset();
        MacroList().clear();
        StopMacroPlayer();
        auto macro = std::make_unique<Macro>();
        macro->virtualKey = 'C';
        // The macro answers to Alt+C only. In the last row C comes without Alt, so the macro stays
        // still and the letter is typed.
        macro->alt = 1;
        macro->actions.at(0).id = MacroActionId::WarPeace;
        macro->actionCount = 1;
        MacroList().push_back(std::move(macro));
        driver.Display().SetKeyDown(vk::Menu, c.altInKeyboardState);
        MainWindowProc({.kind = EventKind::KeyDown, .virtualKey = 'C', .altDown = c.altInEvent});
        // None of these events may make the program forget that the next character belongs to a
        // key the macro took.
        for (const Event& event : c.between) {
            MainWindowProc(event);
        }
        // The character comes as an event of its own although the macro already took the key, so
        // it has to be swallowed separately.
        MainWindowProc({.kind = EventKind::Text, .text = u'c'});
        driver.Display().SetKeyDown(vk::Menu, false);
        MainWindowProc({.kind = EventKind::KeyUp, .virtualKey = 'C', .altDown = c.altInEvent});
        EXPECT_EQ(MacroPlayer().running, c.macroRuns);
        EXPECT_EQ(TheSpeechEntry().Text(), c.spoken);
        // The next key typed is the player's again.
        MainWindowProc(Key('X'));
        MainWindowProc({.kind = EventKind::Text, .text = u'x'});
        EXPECT_EQ(TheSpeechEntry().Text(), c.spoken + u"x");
    }
    MacroList().clear();
    StopMacroPlayer();
    AsciiFont::ReplaceSlot(3, nullptr);
}

// A login screen's window, as the login screens mark theirs.
struct LoginScreenStandIn : Gump {
    // As large as the 640 x 480 view. The kind it adds is what marks it as a login screen; nothing
    // else about it matters to the test.
    LoginScreenStandIn() : Gump(0, 0, nullptr, 1, 640, 480) { AddKind(GumpKind::LoginScreen); }
};

TEST_F(MainWindow, NothingTypedIntoAPasswordEntryOrALeftLoginScreenReachesTheSpeechLine) {
    // Says who has the keyboard when the S goes down and, for the second value, that it is lost
    // before the character follows.
    enum class Focus { PasswordEntry, PasswordEntryLostBeforeTheCharacter, LoginScreenField, None };
    struct Case {
        const char* name;
        Focus focus;
        std::string entryText;
        std::u16string spoken;
    };
    const Case cases[] = {
        {"a password entry has the keys", Focus::PasswordEntry, "s", u""},
        {"the password entry lost the keys between the key and its character",
         Focus::PasswordEntryLostBeforeTheCharacter, "", u""},
        {"a field of a login screen left in the list once the world shows", Focus::LoginScreenField, "", u""},
        {"nothing has the keys: the speech line takes them", Focus::None, "", u"s"},
    };
    const std::vector<uint8_t> glyphs =
        testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(6, 10, 0x7FFF));
    size_t position = 0;
    AsciiFont::ReplaceSlot(3, AsciiFont::ReadGlyphs(glyphs, position));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset session and enters the world only after the entry has the
        // focus, which is how a login field comes to hold the keys once the world shows.
        ResetContextObject(TheGameSession());
        TheSpeechEntry().Reset();
        // Nothing here deletes the two gumps: after Link they are disposed of by Close and
        // FlushClosedGumps at the end of the case.
        auto* screen = new LoginScreenStandIn();
        screen->Link(nullptr);
        auto* entry = new InputControl(0, 0, 100, 20, EntryMode::Text, 16, 3, 0, true, false, false);
        // The login field is deliberately no password entry, so that case rests on its parent
        // being a login screen and on nothing else.
        entry->SetPassword(c.focus != Focus::LoginScreenField);
        if (c.focus == Focus::LoginScreenField) {
            entry->Link(screen);
        } else {
            entry->Link(nullptr);
        }
        if (c.focus != Focus::None) {
            SetKeyboardFocus(entry);
        }
        TheGameSession().Begin();
        MainWindowProc(Key('S'));
        if (c.focus == Focus::PasswordEntryLostBeforeTheCharacter) {
            // The key went to the password entry, so its character must not fall through to the
            // speech line, where it would show. It is dropped, and the entry stays empty too.
            ClearKeyboardFocus();
        }
        MainWindowProc({.kind = EventKind::Text, .text = u's'});
        // The login field gets no text either: what is typed into a screen that was left goes
        // nowhere.
        EXPECT_EQ(entry->GetText(), c.entryText);
        EXPECT_EQ(TheSpeechEntry().Text(), c.spoken);
        ClearKeyboardFocus();
        entry->Close();
        screen->Close();
        FlushClosedGumps();
    }
    TheSpeechEntry().Reset();
    AsciiFont::ReplaceSlot(3, nullptr);
}

TEST_F(MainWindow, TheOptionsKeyCaptureFieldTakesTheNextKey) {
    // Declared before its child, so the field is destroyed first and its parent is still there at
    // that moment.
    RecordingOptions options;
    RecordingGump field;
    field.Link(&options);
    options.captureField = &field;
    SetKeyboardFocus(&field);
    MainWindowProc({.kind = EventKind::KeyDown, .virtualKey = 'Q', .scanCode = 0x10});
    EXPECT_EQ(TheMainWindowState().keyCaptureVirtualKey, 'Q');
    // The scan code sits in bits 16 to 23 of the flags, so 0x10 is stored as 0x100000.
    EXPECT_EQ((TheMainWindowState().keyCaptureFlags >> 16) & 0xFF, 0x10);
    // The options window hears of the key once, through its child's change notice, while the field
    // itself is not given the key.
    EXPECT_EQ(options.childChanges, 1);
    EXPECT_TRUE(field.keys.empty());
}

TEST_F(MainWindow, TabRequestsWarAndPeaceByTheHoldOption) {
    struct Case {
        const char* name;
        bool holdTab;
        bool inWorld;
        int32_t pending;
        EventKind kind;
        bool repeat;
        int32_t expected;
    };
    // In the requested state 1 is war, 0 is peace and -1 means nothing is asked for, so an
    // expected value equal to the pending one means the key did nothing. With the hold option a
    // press asks for war and the release for peace; without it only the first press counts, as a
    // held key repeats and would otherwise keep switching.
    const Case cases[] = {
        {"hold: press asks for war", true, true, -1, EventKind::KeyDown, false, 1},
        {"hold: press with peace pending asks for war", true, true, 0, EventKind::KeyDown, false, 1},
        {"hold: release with war pending asks for peace", true, true, 1, EventKind::KeyUp, false, 0},
        {"hold: repeat with war pending asks nothing", true, true, 1, EventKind::KeyDown, true, 1},
        {"toggle: first press toggles", false, true, -1, EventKind::KeyDown, false, 1},
        {"toggle: auto-repeat does not", false, true, -1, EventKind::KeyDown, true, -1},
        {"toggle: release does nothing", false, true, -1, EventKind::KeyUp, false, -1},
        {"outside the world nothing", true, false, -1, EventKind::KeyDown, false, -1},
    };
    // The option outlives the test, so its value is kept and set again after the table.
    const bool holdTabDefault = GetBoolOption(u"HoldTabForCombat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoolOption(u"HoldTabForCombat", c.holdTab);
        SetInWorld(c.inWorld);
        ThePlayerSession().RequestedWarState = c.pending;
        MainWindowProc({.kind = c.kind, .virtualKey = vk::Tab, .repeat = c.repeat});
        EXPECT_EQ(ThePlayerSession().RequestedWarState, c.expected);
    }
    SetBoolOption(u"HoldTabForCombat", holdTabDefault);
    ThePlayerSession().RequestedWarState = -1;
}

// The open help window, as far as the key path knows it.
class ContextHelpStandIn : public Gump {
  public:
    // Placed from 700 to 750, past the right edge of the 640 wide game area, so F1 has to move it
    // left to 590 or less as well as raise it.
    ContextHelpStandIn() : Gump(700, 10, nullptr, 1, 50, 50) { AddKind(GumpKind::ContextHelpGump); }
};

TEST_F(MainWindow, F1RaisesTheOpenContextHelpOntoTheScreen) {
    auto* help = new ContextHelpStandIn();
    help->Link(nullptr);
    auto* other = new Gump(0, 0, nullptr, 1, 10, 10);
    other->Link(nullptr);
    MainWindowProc(Key(vk::F1));
    EXPECT_EQ(GumpList().front, help);
    EXPECT_LE(help->Left() + help->Width(), TheDisplayGeometry().GameAreaSize.width);
    EXPECT_FALSE(Traced("Help::RenderCurrentPage")) << "no second window is made";
    help->Close();
    other->Close();
    FlushClosedGumps();
}

// Shared by the paste tests through CollectPasted, which only appends, so it is emptied before
// each delivery.
std::u16string pasted;
void CollectPasted(int code) {
    pasted.push_back(static_cast<char16_t>(code));
}

TEST(Paste, LimitsFollowTheReceiver) {
    RecordingGump oneLine;
    oneLine.MakeInputControl();
    RecordingGump multiLine;
    struct Case {
        const char* name;
        const Gump* focus;
        std::u16string text;
        std::u16string expected;
    };
    const std::u16string threeHundred(300, u'x');
    // The receiver decides the limit: no focus means the speech line, a gump of the input control
    // kind a one-line entry, and another gump a window of several lines. Only that last one
    // receives line ends, with "ab", CR LF, "cd", LF, "ef" arriving as three parts split by single
    // CRs. The control character text is written as two literals because a 'c' straight after \x1b
    // would be read as one more hex digit.
    const Case cases[] = {
        {"speech line takes 240", nullptr, threeHundred, std::u16string(240, u'x')},
        {"one-line entry stops at a CR", &oneLine, u"0123456789\r\nmore", u"0123456789"},
        {"one-line entry takes 80", &oneLine, threeHundred, std::u16string(80, u'x')},
        {"a window takes line ends, CR LF as one", &multiLine, u"ab\r\ncd\nef", u"ab\rcd\ref"},
        {"control characters are dropped", nullptr,
         u"a\tb\x1b"
         u"c\x7f",
         u"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasted.clear();
        DeliverPastedText(c.text, PasteLimitFor(c.focus), CollectPasted);
        EXPECT_EQ(pasted, c.expected);
    }
}

TEST(Paste, AMultiLineWindowTakes1000) {
    RecordingGump window;
    pasted.clear();
    // Of 1200 characters the first 1000 arrive; the rest is cut off without an error.
    DeliverPastedText(std::u16string(1200, u'y'), PasteLimitFor(&window), CollectPasted);
    EXPECT_EQ(pasted.size(), 1000u);
}

TEST(WebBrowser, OnlyOpenableAddressesReachTheDesktopAndAMissingBrowserIsReported) {
    std::vector<std::string> opened;
    platform::BrowserResult answer = platform::BrowserResult::Started;
    // The launcher reads answer by reference, so changing the variable later changes what the next
    // call gets. It must be taken out again before the two locals it refers to are gone.
    platform::SetBrowserLauncherForTest([&](std::string_view url) {
        opened.emplace_back(url);
        return answer;
    });
    StubCalls().clear();
    EXPECT_TRUE(OpenUrlInBrowser("https://example.org/page"));
    EXPECT_FALSE(OpenUrlInBrowser("javascript:alert(1)"));
    EXPECT_FALSE(OpenUrlInBrowser("file:///etc/passwd"));
    answer = platform::BrowserResult::NotFound;
    // This address does reach the launcher and is noted, but the launcher finds no browser, so the
    // call returns false and a message box opens. The two refused schemes above never get that
    // far, which is why only two addresses are noted.
    EXPECT_FALSE(OpenUrlInBrowser("http://example.org/"));
    platform::SetBrowserLauncherForTest(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/page", "http://example.org/"}));
    EXPECT_TRUE(IsMessageBoxOpen("Web browser not found!"));
    ASSERT_NE(TheWindowList().ModalGump, nullptr) << "the box is modal";
    EXPECT_TRUE(TheWindowList().ModalGump->Is(WaitingGump::kKind));
    // No fixture cleans up after this test, so the modal box is closed here; left open it would
    // still be there for the next one.
    TheWindowList().ModalGump->Close();
    FlushClosedGumps();
}

} // namespace
