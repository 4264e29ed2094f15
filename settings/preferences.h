#pragma once

#include "settings/preference_keys.h"

struct OptionRow;

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The preferences files: "qx.cfg", its per-character copy and the login server file, read key by key
// and written one key at a time.
namespace Preferences {
// preferences true: the main or the per-character file (fileName is ignored); false: the named file.
void Read(const char* fileName, bool preferences);
void ApplyKey(PreferenceKey kind, const char* value, bool preferences);
// Writes one key into the per-character file when there is one, else into the main file.
void WriteKey(PreferenceKey kind, const char* value);
void WriteKey(const OptionRow& option, const char* value);
// Writes one key into the per-character file of that name (PerCharacterPreferencesName as it was when
// the value was made), or into the main file when there is none.
void WriteKeyInto(const std::optional<std::string>& perCharacterName, PreferenceKey kind, const char* value);
void WriteMainKey(PreferenceKey kind, const char* value);
void WriteMainKey(const OptionRow& option, const char* value);
// The raw value of one key (the last one in the file): from the per-character file when it has the
// key, else from the main file; false when neither has it.
bool ReadKeyText(PreferenceKey kind, char* out, size_t outSize);
// Every boolean (not the next-start ones), colour, integer and font option back to its default.
void ResetToDefaults();
} // namespace Preferences

// While one is held, keys written wait in memory; when the last one goes, each file they name is read
// once and rewritten once with all of them, so that a start-up writing several keys into a large file
// pays for one rewrite.
class PreferenceWriteBatch {
  public:
    PreferenceWriteBatch();
    ~PreferenceWriteBatch();
    PreferenceWriteBatch(const PreferenceWriteBatch&) = delete;
    PreferenceWriteBatch& operator=(const PreferenceWriteBatch&) = delete;
};

struct LoginServerEntry {
    uint32_t address = 0;
    uint16_t port = 0;
    // Resolved when connecting; empty for an address entry.
    std::string hostName;
};

// What the preferences files set beside the option tables.
struct PreferenceState {
    std::array<LoginServerEntry, 8> loginServers{};
    int32_t loginServerCount = 0;
    int32_t loginServerIndex = -1;

    bool accountNotRemembered = false;
    std::string loginServerFile;

    bool runtimeDebugMessages = false;
    bool gdiFullScreenGiven = false;

    bool clientFirstLaunch = true;
    bool frameCounter = false;
    bool showTips = true;
    bool chatAntiAlias = false;
    bool censorFlesh = false;
    bool censorBlood = false;
    bool filterWeather = false;
    bool autoLogIn = false;

    int32_t chatSpaceWidth = 0;
    int32_t clientLogin = 0;
    int32_t lastTip = 0;
    int32_t currentVer = 0;
    int32_t lastServerId = 0;
    uint8_t nextLoginKey = 0;

    // The EditServer preference: the address (host order) and port of a world-editing server, or
    // the host name that is looked up, off the main loop, when the connection is made. Either
    // selects the edit-server mode of the connections and the protocol code.
    uint32_t editServerAddress = 0;
    uint16_t editServerPort = 0;
    std::string editServerHostName;
    bool InEditServerMode() const { return editServerAddress != 0 || !editServerHostName.empty(); }

    int32_t combatHueColor = 0;
    int32_t profileColor1 = 0;
    int32_t profileColor2 = 0;
    int32_t censoredBloodColor = 0x03E0;

    char playerPassword[32] = {};
    char filterPassword[32] = {};

    // The ObscenityFilter rule of the first read runs once per run.
    bool firstReadDone = false;
};

PreferenceState& ThePreferenceState();
// A fresh state and fresh option values, as at program start.
void ResetPreferenceState();

// Four groups of 1-3 digits separated by ".", a ",", then a port of exactly four or five digits.
bool IsDottedAddressWithPort(const char* text);
// Reads "a.b.c.d,port"; false when a number is out of range (octets 0-255, port 1-65535).
bool ParseDottedAddressWithPort(const char* text, uint32_t& address, uint16_t& port);
// The host up to the first ",", resolved by name; every call takes the host's next address in turn.

// The start-up reads this.
bool IsClientFirstLaunch();
