#include "shell/game_globals.h"

#include "chat/speech_services.h"
#include "net/game_requests.h"
#include "resources/data_file.h"
#include "settings/character_hues.h"
#include "shell/macros.h"
#include "core/memory.h"
#include "settings/preferences.h"
#include "core/report.h"
#include "core/ticks.h"
#include "windows/game_window_settings.h"
#include "world/player_services.h"

#include <cstdio>
#include <random>
#include <string>

int32_t GameStepInterval = 50;
uint32_t PlayerSerial = 0;
bool InWorld = false;
int32_t RequestedWarState = -1;
bool TargetingActive = false;

char CharacterName[32] = "QX Player";
char AccountName[32] = {};
char AccountLastName[32] = {};
char AccountPassword[32] = {};
char ShardName[32] = {};
int32_t CharacterSlot = 0;

uint16_t SpeechHue = 995;
uint16_t EmoteHue = 995;
uint16_t SpeechFont = 3;
uint16_t EmoteFont = 3;
uint16_t PartyMessageHue = 144;
CharacterHueTable CharacterHues = DefaultCharacterHues();

int32_t SpeechBudget = 0;
uint32_t SpeechBudgetTick = 0;
int32_t SpamLimit = 30;

std::array<uint8_t, 3> FightingStyleBytes{0, 0, 4};
uint32_t FacetMask = 0;

namespace {

bool& Initialised() {
    static bool initialised = false;
    return initialised;
}

std::mt19937& RandomGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// A stored "\" reads as "/", so either ends a directory.
std::string JoinDirectory(const char* directory, const char* name) {
    std::string path = directory != nullptr ? directory : "";
    const bool endsInSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
    if (!path.empty() && !endsInSeparator) {
        path.push_back('/');
    }
    path += name != nullptr ? name : "";
    return path;
}

void ReadStartupFiles() {
    Preferences::Read(nullptr, true);
    const std::string& loginFile = ThePreferenceState().loginServerFile;
    Preferences::Read(loginFile.empty() ? "login.cfg" : loginFile.c_str(), false);
    LoadCharacterHues();
    LoadMacros();
    LoadSpeechKeywords();
}

} // namespace

std::mutex& BusyLock() {
    static std::mutex lock;
    return lock;
}

void InitGameGlobals() {
    if (Initialised()) {
        return;
    }
    InstallOutOfMemoryHandler();
    GameStepInterval = 50;
    ClearPreviousSkillValues();
    AccountName[0] = 0;
    AccountLastName[0] = 0;
    AccountPassword[0] = 0;
    ClearLoginLists();
    // Where the program is installed comes from the command line, so there is no registration to check.
    ReadStartupFiles();
    FightingStyleBytes = {0, 0, 4};
    SpeechBudget = 0;
    SpeechBudgetTick = CurrentTick();
    FacetMask = ProbeFacetMask(DataFile::BasePath());
    Initialised() = true;
}

void ShutdownGameGlobals() {
    if (!Initialised()) {
        return;
    }
    ClearLoginLists();
    Initialised() = false;
    FreeMessengerWebPages();
    FreeMacros();
}

uint32_t ProbeFacetMask(const char* directory) {
    uint32_t mask = 0;
    for (unsigned facet = 0; facet < 16; ++facet) {
        if (facet == 1) {
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "map%u.mul", facet);
        const std::string path = JoinDirectory(directory, name);
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            mask |= 1u << facet;
        }
        if (facet == 0 && mask != 0) {
            mask |= 1u << 1;
        }
    }
    return mask;
}

const char* MakeInstallPath(const char* name) {
    static std::string path;
    path = JoinDirectory(DataFile::BasePath(), name);
    return path.c_str();
}

const char* MakeCdPath(const char* name) {
    static std::string path;
    path = JoinDirectory(DataFile::CdPath(), name);
    if (path.empty()) {
        ReportFatal("No support for this hardware version of the client.\n");
    }
    return path.c_str();
}

void OpenMageSpellbook() {
    RequestSpellbook(1);
}

void CreatePlayer() {
    CreatePlayerMobile(PlayerSerial);
}

void UpdateFrameCounterText() {
    if (ThePreferenceState().frameCounter) {
        RefreshSpeechLineText(SpeechHue, SpeechFont);
    }
}

int RandomBelow(int n) {
    if (n < 1) {
        return 0;
    }
    return std::uniform_int_distribution<int>(0, n - 1)(RandomGenerator());
}
