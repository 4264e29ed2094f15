/*
 * Exercises the program-wide state that start-up fills and play changes: the facet mask, war mode
 * requests, targeting, preferences and install paths. Targeting is one shared state reached from
 * several sides, namely a command, a window's hook and a server packet, and the tests check which
 * of them owns the next pick. The start-up tests follow a fixed order: command line arguments,
 * then DataFile::Init, then whatever reads from the install folder, with the shutdown calls in
 * reverse.
 */
#include "core/call_hook.h"
#include "core/random_number.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/install_paths.h"
#include "resources/installed_facets.h"
#include "settings/option_values.h"
#include "settings/speech_settings.h"
#include "shell/game_globals.h"
#include "shell/hook_installation.h"
#include "tests/settings/settings_folder.h"
#include "ui/targeting.h"
#include "windows/server/server_window_handlers.h"
#include "windows/server/target_handlers.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

namespace {

// Start-up fills the hooks before it reads the preferences, so the tests do as well.
class GameGlobals : public SettingsFolder {
  protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        InstallHooks();
    }
};

TEST_F(GameGlobals, FacetMaskFollowsTheMapFilesAndFacetOneSharesFacetZero) {
    struct Case {
        std::vector<const char*> files;
        uint32_t mask;
    };
    // Bit n of the mask stands for map file n, except that map0 sets bits 0 and 1 together. So
    // map0 with map2 gives 3 + 4 = 7, and map0 with map15 gives 0x8000 + 3 = 0x8003. A map1 file
    // alone counts for nothing.
    const Case cases[] = {
        {{"map0.mul", "map2.mul"}, 7},       {{"map2.mul"}, 4}, {{"map1.mul"}, 0},
        {{"map0.mul", "map15.mul"}, 0x8003}, {{}, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, so files from an earlier case can't add bits to this
        // mask.
        testkit::TempInstall install;
        for (const char* file : c.files) {
            testkit::WriteText(install.File(file), "");
        }
        EXPECT_EQ(ProbeFacetMask(install.PathText().c_str()), c.mask);
    }
}

TEST_F(GameGlobals, RandomBelowStaysInRange) {
    for (int i = 0; i < 200; ++i) {
        const int value = RandomBelow(3);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 3);
    }
    // With a bound of 1 the only value in range is 0, so this result is exact and not left to
    // chance.
    EXPECT_EQ(RandomBelow(1), 0);
}

TEST_F(GameGlobals, WarModeRequestsRememberTheAskedStateUntilTheServerConfirms) {
    ThePlayerSession().RequestedWarState = -1;
    ToggleWarMode(-1); // the player is at peace, so -1 asks for war
    EXPECT_EQ(ThePlayerSession().RequestedWarState, 1);
    // RequestedWarState holds -1 when nothing is pending. A reported state that differs from the
    // one asked for, here 0 against 1, leaves the request pending; only the matching report clears
    // it to -1.
    SetWarMode(0);
    EXPECT_EQ(ThePlayerSession().RequestedWarState, 1);
    SetWarMode(1);
    EXPECT_EQ(ThePlayerSession().RequestedWarState, -1);
    ToggleWarMode(0);
    EXPECT_EQ(ThePlayerSession().RequestedWarState, 0);
    ThePlayerSession().RequestedWarState = -1;
}

TEST_F(GameGlobals, TargetingSwitchesOnAndOff) {
    BeginTargeting();
    EXPECT_TRUE(ThePlayerSession().TargetingActive);
    EndTargeting();
    EXPECT_FALSE(ThePlayerSession().TargetingActive);
    BeginTargetedCommand("bless", 2, 0);
    EXPECT_TRUE(ThePlayerSession().TargetingActive);
    EXPECT_EQ(TheTargetingCallbacks().callback, &OnCommandTarget);
    const CommandTarget ground{false, 0, 1, 2, 3};
    // The callback works once: handling the pick removes it and ends targeting, so a second click
    // can't repeat the command.
    TheTargetingCallbacks().callback(&ground);
    EXPECT_EQ(TheTargetingCallbacks().callback, nullptr);
    EXPECT_FALSE(ThePlayerSession().TargetingActive);
}

TEST_F(GameGlobals, AWindowsTargetingTakesItsKindAsTheTargetTypeAndEndsWithTheCursorFlagsCleared) {
    // The static lets the lambda report its result without a capture. Its value tells three
    // outcomes apart: 0 for never called, 1 for called without a pick, and otherwise the picked
    // serial.
    static uint32_t heard;
    // A server's location target (type 1) went before: the window's own kind replaces it, so that a
    // click in the view picks an object and not the land under it.
    TargetRequestRecord& request = TheNetworkState().TargetRequest;
    for (const int32_t kind : {2, 3}) {
        request = {.cursorId = 9, .type = 1, .cursorFlags = 1};
        heard = 0;
        CallHook(&Targeting::beginTargeting, kind,
                 [](bool picked, uint32_t serial) { heard = picked ? serial : 1; });
        EXPECT_TRUE(ThePlayerSession().TargetingActive);
        EXPECT_EQ(request.type, kind);
        EXPECT_TRUE(CallHook(&Targeting::giveObjectToTargetCallback, 0x1234u));
        EXPECT_EQ(heard, 0x1234u);
        EXPECT_EQ(request.cursorFlags, 0) << kind;
        EXPECT_FALSE(ThePlayerSession().TargetingActive);
    }
    request = {};
}

TEST_F(GameGlobals, TheServersTargetRequestTakesOverAPendingCommandTarget) {
    BeginTargetedCommand("bless", 2, 0);
    ASSERT_EQ(TheTargetingCallbacks().callback, &OnCommandTarget);
    // The 12 bytes not listed are zero, which brings the packet to its 19 bytes.
    const uint8_t request[19] = {0x6C, 0, 0, 0, 0, 7, 0};
    PacketReader packet(request);
    EXPECT_EQ(HandleTargetPacket(packet), PacketStatus::Handled);
    EXPECT_TRUE(ThePlayerSession().TargetingActive);
    EXPECT_EQ(TheTargetingCallbacks().callback, nullptr) << "the pick answers the server";
    EndTargeting();
}

TEST_F(GameGlobals, InitReadsThePreferencesAndTheLoginServerFileFromTheInstallFolder) {
    Write("qx.cfg", "AlwaysRun=on\r\nLoginServerFile=servers.cfg\r\nClientLogin=5\r\n");
    Write("servers.cfg", "LoginServer=127.0.0.1,2593\r\n");
    Write("map0.mul", "");
    // The arguments are passed as writable char pointers into these strings, so the strings must
    // outlive their use. The arguments are set back to none before the strings go out of scope.
    std::string program = "qx";
    std::string flag = "-r";
    std::string folder = folder_.PathText();
    char* arguments[] = {program.data(), flag.data(), folder.data()};
    SetCommandLineArguments(3, arguments);
    DataFile::Init();
    InitGameGlobals();
    EXPECT_TRUE(TheOptionValues().alwaysRun);
    // Only map0.mul was written, so the mask is 3: facet 0 and the facet 1 that shares it.
    EXPECT_EQ(TheInstalledFacets().FacetMask, 3u);
    EXPECT_EQ(ThePlayerSession().GameStepInterval, 50);
    // The count of one comes from servers.cfg, which is found through the LoginServerFile line in
    // qx.cfg.
    EXPECT_EQ(ThePreferenceState().loginServerCount, 1);
    EXPECT_EQ(ThePlayerSession().FightingStyleBytes, (std::array<uint8_t, 3>{4, 0, 0}));
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 690);
    ShutdownGameGlobals();
    DataFile::Shutdown();
    SetCommandLineArguments(0, nullptr);
}

TEST_F(GameGlobals, InstallPathsJoinWithOneSeparator) {
    std::string program = "qx";
    std::string flag = "-r";
    std::string folder = folder_.PathText();
    char* arguments[] = {program.data(), flag.data(), folder.data()};
    SetCommandLineArguments(3, arguments);
    DataFile::Init();
    EXPECT_EQ(std::string(MakeInstallPath("x.mul")), folder + "/x.mul");
    DataFile::Shutdown();
    SetCommandLineArguments(0, nullptr);
}

} // namespace
