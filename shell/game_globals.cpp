/*
 * Sets up and tears down the state the game needs before play. InitGameGlobals clears the account
 * fields and login lists, reads the start-up files, sets the player session's starting values and
 * records which facets are installed. A flag kept in the context object pairs it with
 * ShutdownGameGlobals, so a repeated call of either does nothing. ProbeFacetMask works from file
 * names alone and keeps no state.
 */
#include "shell/game_globals.h"
#include "net/account_session.h"
#include "resources/install_paths.h"
#include "resources/installed_facets.h"
#include "world/player_session.h"

#include "chat/speech_services.h"
#include "core/hook_tables.h"
#include "core/memory.h"
#include "core/report.h"
#include "core/ticks.h"
#include "house/house_rule_lists.h"
#include "house/support_table.h"
#include "messenger/messenger_windows.h"
#include "net/game_requests.h"
#include "platform/files.h"
#include "resources/data_file.h"
#include "settings/character_hues.h"
#include "settings/preferences.h"
#include "shell/macros.h"
#include "windows/desktop/game_window_settings.h"
#include "world/player_services.h"

#include <cstdio>
#include <string>

namespace {

// Whether start-up has set the game globals; a fresh process state has not.
struct GameGlobals {
    bool initialised = false;
};

bool& Initialised() {
    return ContextObject<GameGlobals>().initialised;
}

void ReadStartupFiles() {
    Preferences::Read(nullptr, true);
    // The name is looked up after the first read, so a login file named by the preferences takes
    // effect; an empty name falls back to "login.cfg".
    const std::string& loginFile = ThePreferenceState().loginServerFile;
    Preferences::Read(loginFile.empty() ? "login.cfg" : loginFile.c_str(), false);
    LoadCharacterHues();
    LoadMacros();
    LoadSpeechKeywords();
    TheHouseRuleLists().Reload();
    SupportTable::Load();
}

} // namespace

void InitGameGlobals() {
    if (Initialised()) {
        return;
    }
    InstallOutOfMemoryHandler();
    ThePlayerSession().GameStepInterval = 50;
    ClearPreviousSkillValues();
    TheAccountSession().AccountName[0] = 0;
    TheAccountSession().AccountLastName[0] = 0;
    TheAccountSession().AccountPassword[0] = 0;
    ClearLoginLists();
    // Where the program is installed comes from the command line, so there is no registration to check.
    ReadStartupFiles();
    ThePlayerSession().FightingStyleBytes = {4, 0, 0};
    ThePlayerSession().SpeechBudget = 0;
    // The budget's clock starts now, together with its zero value, so time before start-up isn't
    // counted.
    ThePlayerSession().SpeechBudgetTick = CurrentTick();
    TheInstalledFacets().FacetMask = ProbeFacetMask(DataFile::BasePath());
    // Set last, once all the steps above have run.
    Initialised() = true;
}

void ShutdownGameGlobals() {
    if (!Initialised()) {
        return;
    }
    ClearLoginLists();
    // With the flag cleared, a later InitGameGlobals runs the whole set-up again.
    Initialised() = false;
    FreeMessengerWebPages();
    FreeMacros();
}

// Bit n of the result stands for facet n. With map0.mul and map2.mul present the mask is 1 + 2 + 4
// = 7; with map2.mul alone it is 4.
uint32_t ProbeFacetMask(const char* directory) {
    uint32_t mask = 0;
    for (unsigned facet = 0; facet < 16; ++facet) {
        if (facet == 1) {
            continue;
        }
        // The longest name, "map15.mul", takes 10 bytes with its terminator.
        char name[16];
        std::snprintf(name, sizeof name, "map%u.mul", facet);
        const std::string path = JoinDirectory(directory, name);
        // Only looked at, never opened: a map that is not a regular file is not a facet.
        if (platform::IsRegularFile(path)) {
            mask |= 1u << facet;
        }
        // On the first round the mask can hold only bit 0, so this asks whether map0.mul was
        // found. Facet 1 is skipped above and gets its bit nowhere else.
        if (facet == 0 && mask != 0) {
            mask |= 1u << 1;
        }
    }
    return mask;
}

void OpenMageSpellbook() {
    RequestSpellbook(1);
}

void CreatePlayer() {
    CreatePlayerMobile(ThePlayerSession().PlayerSerial);
}
