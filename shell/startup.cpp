/*
 * Brings the program up, runs its main loop and takes it down again. Hooks come first, then a
 * possible hand-off to the patching run, then a table of global steps whose exit handlers are
 * registered as they go, and then the window, sound, network and game screens. Checks that refuse
 * the start are spread over this sequence. After the loop, explicit teardown runs before the
 * registered exit handlers. The instance marker and the socket library live in one process-wide
 * state from start to teardown.
 */
#include "shell/startup.h"
#include "core/exit_handlers.h"

#include "audio/audio_services.h"
#include "audio/movie_player.h"
#include "chat/chat_services.h"
#include "core/memory.h"
#include "core/message_box.h"
#include "core/report.h"
#include "core/shutdown_state.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/display_backend.h"
#include "login/login_flow.h"
#include "messenger/messenger_services.h"
#include "net/connection_registry.h"
#include "net/socket_library.h"
#include "platform/display.h"
#include "platform/instance_marker.h"
#include "resources/anim_data.h"
#include "resources/ascii_font.h"
#include "resources/data_file.h"
#include "resources/def_tables.h"
#include "resources/hd_cache.h"
#include "resources/hues.h"
#include "resources/localisation.h"
#include "resources/mob_types.h"
#include "resources/skill_names.h"
#include "resources/verdata.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "shell/game_globals.h"
#include "shell/hardware_summary.h"
#include "shell/hook_installation.h"
#include "shell/launcher_handoff.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "ui/gump_manager.h"
#include "view/game_area_gump.h"
#include "view/world_view_services.h"
#include "windows/desktop/game_window_services.h"
#include "world/world_grid.h"
#include "world/world_startup.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using platform::InstanceMarker;

// Fills the initialise slot of steps that have nothing to do at start, because RunStartupSteps
// calls it without a null test.
void NoInitialiser() {}

void ClearModeSwitchState() {
    StopCursorTimer();
    TheMainWindowState().modeSwitchInProgress = false;
}

// Two tables are loaded in one step, with the body conversions first; the step's exit handler is
// DefTables::Destroy.
void LoadBodyConversions() {
    LoadBodyConvTable();
    DefTables::LoadAll();
}

void LoadMobileTypes() {
    MobTypes::Load();
}

void KillCursorTimer() {
    // The display lock is held while the timer is stopped, to keep this apart from other work done
    // under that lock.
    std::lock_guard lock(DisplayLock());
    StopCursorTimer();
}

void MarkShutdownStarted() {
    TheShutdownState().ShutdownStarted = true;
}

// Each row holds a name, an initialiser and an exit handler, or null where nothing has to be
// released. The rows run from top to bottom, so a step may rely on those above it and moving one
// can break that.
constexpr StartupStep startupSteps[] = {
    {"DataFile::Init", DataFile::Init, DataFile::Shutdown},
    {"RegisterSpells", RegisterSpells, nullptr},
    {"InitCursor", InitCursor, ShutdownCursor},
    {"LoadPalette", LoadPalette, ReleasePalette},
    {"ClearWorldGrid", ClearWorldGrid, nullptr},
    {"InitWorldViewState", InitWorldViewState, nullptr},
    {"InitJournal", InitJournal, FreeJournal},
    {"InitTerrainState", InitTerrainState, nullptr},
    {"LoadHues", LoadHues, nullptr},
    {"AsciiFont::LoadAll", AsciiFont::LoadAll, AsciiFont::FreeAll},
    {"CDHDCache::Reset", CDHDCache::Reset, CDHDCache::Shutdown},
    {"CDHDCache::Init", CDHDCache::Init, nullptr},
    {"InitWorldModel", InitWorldModel, ReleaseWorldModel},
    {"LoadBodyConvTable", LoadBodyConversions, DefTables::Destroy},
    {"InitGumps", InitGumps, ShutdownGumps},
    // The window has no menu to destroy; the step keeps its place in the order.
    {"DestroyMainMenu", NoInitialiser, nullptr},
    {"ClearModeSwitchState", ClearModeSwitchState, nullptr},
    {"InitGameGlobals", InitGameGlobals, ShutdownGameGlobals},
    {"InitSoundDefaults", InitSoundDefaults, ReleaseSoundDefaults},
    {"ShutdownMusic", NoInitialiser, ShutdownMusic},
    {"InitPathSearch", InitPathSearch, ReleasePathSearch},
    {"ResetMobileMarks", ResetMobileMarks, nullptr},
    {"InitWeather", InitWeather, ReleaseWeather},
    {"AnimData::Load", AnimData::Load, nullptr},
    {"LoadLightData", LoadLightData, ReleaseLightData},
    {"MobTypes::Load", LoadMobileTypes, nullptr},
    {"Help::Initialize", Help::Initialize, nullptr},
};

struct ProcessState {
    // Held from CheckSingleInstance until ShutDown releases it, which is what lets a second copy
    // notice this one.
    InstanceMarker clientMarker;
    std::unique_ptr<WinsockSession> socketLibrary;
};

// The state is made at the first call, so it does not depend on the order in which globals of
// other files are set up.
ProcessState& TheProcessState() {
    static ProcessState state;
    return state;
}

// The text goes to stderr as well as to the message box. The process then ends with status 1 and
// the exit handlers do not run.
[[noreturn]] void RefuseStart(const char* text, const char* caption) {
    std::fprintf(stderr, "%s\n", text);
    ShowMessageBox(text, caption, false);
    ExitWithoutHandlers(1);
}

} // namespace

void CheckSingleInstance() {
    // Taking the marker and learning whether another process has it is a single call, so two
    // copies starting together cannot both pass between a test and a claim.
    switch (TheProcessState().clientMarker.Acquire("QxClientApp")) {
    case InstanceMarker::Result::Created:
        break;
    case InstanceMarker::Result::AlreadyHeld:
        // No break is needed in this case or the next, since RefuseStart never returns.
        RefuseStart("Another instance of QX is already running.", "ERROR");
    case InstanceMarker::Result::Failed:
        RefuseStart("Another instance of QX may already be running.", "ERROR");
    }
    // The patcher's marker is only looked at, not taken.
    if (InstanceMarker::IsTaken("QxPatchApp")) {
        RefuseStart("An instance of ZI Duvur is already running.", "ERROR");
    }
}

void CheckColourDepth() {
    if (platform::TheDisplay().DesktopBitsPerPixel() < 16) {
        RefuseStart("ERROR: Tolvar Online requires that Windows be in 16-bit color mode in order to "
                    "run.\n\nPlease go to the Windows Display Settings in the Control Panel and change the "
                    "color setting before attempting to run QX.",
                    "Error: Color Mode");
    }
}

// Looks for a window by its title, so it also notices a copy that is found by its window and not
// by the marker. This ends the process with status 0, where the other checks use 1.
void CheckNoOtherWindow() {
    if (platform::MainWindowExists(u"Tolvar Online")) {
        std::fprintf(stderr, "Another copy of QX is already running!\n");
        platform::TheDisplay().ShowMessageBox("Another copy of QX is already running!", "",
                                              platform::MessageBoxIcon::Information);
        EndProcess(0);
    }
}

namespace {

// Small screens get a window of fixed size.
void DecideWindowResizable() {
    const platform::Size screen = platform::TheDisplay().ScreenSize();
    int viewWidth = 0, viewHeight = 0;
    // True only when both numbers are read and are exactly 800 and 600, as in "800x600"; text such
    // as "800" reads one number and counts as not large.
    const bool largeView =
        std::sscanf(TheOptionValues().gamePlayWindowSize.data(), "%dx%d", &viewWidth, &viewHeight) == 2 &&
        viewWidth == 800 && viewHeight == 600;
    // A 640x480 screen always fixes the size, an 800x600 screen only with the large view.
    // Otherwise the flag keeps the value set earlier, for instance by the preferences.
    if ((screen.width == 640 && screen.height == 480) ||
        (screen.width == 800 && screen.height == 600 && largeView)) {
        TheMainWindowState().resizable = false;
    }
}

// Teardown for the normal end of the main loop, in an order that matters: connections are
// destroyed before the socket library they use is released.
void ShutDown() {
    ProcessState& state = TheProcessState();
    ShutdownLocalisation();
    KillCursorTimer();
    DeletePlayerObject();
    DeleteSpeechEntry();
    DestroyAllConnections();
    state.socketLibrary.reset();
    CloseMovie();
    CloseJournalLog();
    DestroyPlacementPreview();
    DeleteMessagingConnection();
    // Released last, so that a new copy is not let in while this one is still closing its files
    // and connections.
    state.clientMarker.Release();
}

} // namespace

std::span<const StartupStep> GlobalStartupSteps() {
    return startupSteps;
}

void RunStartupSteps(std::span<const StartupStep> steps) {
    for (const StartupStep& step : steps) {
        step.initialise();
        if (step.exitHandler != nullptr) {
            // Registered right after the step has run, so an exit in the middle of start-up calls
            // no handler for a step that was never reached.
            RegisterExitHandler(step.exitHandler);
        }
    }
}

int RunProgram(int, char**) {
    InstallHooks();
    // The hand-off comes before the report, the window check and the global steps, so a patching
    // run that succeeds ends with none of them started. If it returns false, the normal start goes
    // on.
    if (PatchFileExists() && RunPatchHandOff()) {
        return 0;
    }
    StartReport();
    RegisterExitHandler(StopReport);
    CheckNoOtherWindow();
    InstallOutOfMemoryHandler();
    // The keys start-up writes reach "qx.cfg" together, in one rewrite, once start-up is done.
    std::optional<PreferenceWriteBatch> startupWrites;
    // Held in an optional so that the batch can be ended at a chosen point, before the main loop,
    // instead of at the end of this function.
    startupWrites.emplace();
    RunStartupSteps(GlobalStartupSteps());

    CheckSingleInstance();
    CheckColourDepth();
    // ShutDown stops the timer too; the handler covers exits that run the handlers without passing
    // through ShutDown.
    RegisterExitHandler(KillCursorTimer);
    CreatePlacementPreview();
    LoadFilterLists();
    DecideWindowResizable();
    LoadVerdata();
    PrepareCursorArt();
    CreatePlayer();
    LoadSkillNames();
    CreateMainWindow();
    // The window's creation starts the cursor refresh.
    StartCursorTimer();
    // Clearing the flag along with hiding the system cursor keeps the two in step.
    if (TheMainWindowState().systemCursorShown) {
        TheMainWindowState().systemCursorShown = false;
        platform::TheDisplay().ShowSystemCursor(false);
    }
    SetCursorVisible(1);
    InitDirectSound();
    InitMusic();
    // Needed before the messaging and main connections are created further down.
    TheProcessState().socketLibrary = std::make_unique<WinsockSession>();
    InitLocalisation();
    InitLocalTranslation();
    InitSystemSurvey();
    // Read once and kept, because the key is rewritten below while the movie choice still needs
    // the old answer.
    const bool firstLaunch = IsClientFirstLaunch();
    // The condition groups as (showIntroAnim || firstLaunch) ? 1 : 4, so a first launch passes 1
    // even with the intro turned off.
    OpenMovieWindow("qnlogo.bik", TheOptionValues().showIntroAnim || firstLaunch ? 1 : 4);
    if (firstLaunch) {
        Preferences::WriteKey(PreferenceKey::ClientFirstLaunch, "no");
    }
    CreateMessagingConnection();
    CreateGameAreaGump();
    OpenMainMenu();
    CreateSpeechEntry();
    CreateMainConnection();
    // Ends the batch: the collected keys are written now, and later writes are no longer held
    // back.
    startupWrites.reset();

    MainLoop loop(CurrentTick());
    // Registered only now, so an exit during start-up does not set the flag.
    RegisterExitHandler(MarkShutdownStarted);
    loop.Run();

    // The explicit teardown goes first because it still works with parts that the exit handlers
    // release, such as the journal and the game globals.
    ShutDown();
    RunExitHandlers();
    return 0;
}
