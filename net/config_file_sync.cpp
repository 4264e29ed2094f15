/*
 * Keeps a fixed set of settings files in step with the server's copies, both ways. Poll compares
 * the checksum of each exchanged file with the one last sent or received and sends what differs;
 * Receive unpacks and filters a server copy, then writes and reloads it or keeps it in memory
 * until the gap since the last copy has passed. Both ways share SyncState: taking a copy stores
 * its checksum, so the next pass does not mistake it for a local change. StartLogout forces a last
 * pass before it asks to leave; ConfirmLogout and EndLogout finish the handshake.
 */
#include "net/config_file_sync.h"

#include "core/atomic_file.h"
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/report.h"
#include "core/ticks.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/connection_registry.h"
#include "net/diagnostics.h"
#include "net/packet_fields.h"
#include "platform/compression.h"
#include "platform/files.h"
#include "settings/character_hues.h"
#include "settings/configuration_files.h"
#include "settings/preference_keys.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/session_facts.h"
#include "settings/settings_paths.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// What RunLoader calls after a kind's file has changed; with None the file is only stored and
// exchanged.
enum class Loader { None, FilterLists, Preferences, CharacterHues, SkillGroups, Macros };

// The filter lists lie in the user's data folder, where the speech filters read and the options window
// writes them; the other kinds in the character's folder of the settings.
enum class Place { UserData, Character };

// One row of Kinds. The row's index is the kind number used in the packets and in the arrays of
// SyncState, so rows must keep their places.
struct KindRow {
    const char* fileName;
    Place place;
    Loader loader;
    // Far above what the program writes, so that nothing it sends can come back refused.
    size_t limit;
};

constexpr size_t SmallFile = 64 * 1024;
constexpr size_t LargeFile = 256 * 1024;

constexpr std::array<KindRow, ConfigFileSync::KindCount> Kinds{{
    {"ignore.lst", Place::UserData, Loader::FilterLists, SmallFile},
    {"qxbscene.lst", Place::UserData, Loader::FilterLists, SmallFile},
    {"qx.cfg", Place::Character, Loader::Preferences, SmallFile},
    {"qx.cfg", Place::Character, Loader::Preferences, SmallFile},
    {"chardata.mul", Place::Character, Loader::CharacterHues, SmallFile},
    {"chardata.mul", Place::Character, Loader::CharacterHues, SmallFile},
    {"skillgrp.mul", Place::Character, Loader::SkillGroups, SmallFile},
    {"skillgrp.mul", Place::Character, Loader::SkillGroups, SmallFile},
    {"desktop.qxs", Place::Character, Loader::None, LargeFile},
    {"desktop.qxs", Place::Character, Loader::None, LargeFile},
    {"macros.txt", Place::Character, Loader::Macros, LargeFile},
    {"macros.txt", Place::Character, Loader::Macros, LargeFile},
}};

// The kinds a pass looks at, in order; the even kinds from 2 on are never exchanged.
constexpr std::array<int, 7> ExchangedKinds{0, 1, 3, 5, 7, 9, 11};

constexpr uint32_t PassIntervalMs = 300000;
// Id, length field, kind and the compressed file.
constexpr size_t ConfigPacketCapacity = 4 + ConfigFileSync::MaxCompressedBytes;

// Everything the exchange remembers between calls; Reset puts a fresh one in its place.
struct SyncState {
    // Set by StartLogout and cleared by EndLogout; ConfirmLogout leaves it set.
    bool logoutPending = false;
    // Set by the Poll that finds the interval over; the next Poll in the world then runs the pass.
    bool passDue = false;
    // Tick of the last pass or of the last file received, so a server that is sending files puts
    // the next pass off.
    uint32_t lastPassTime = 0;
    bool quitting = false;
    Weak<Gump> quittingWindow;
    bool usesServerFiles = false;
    // While set, each server copy taken is answered by sending that kind back; the next pass
    // clears it.
    bool uploadPending = false;
    // Of each kind as last sent or received; 0 for a missing or empty file.
    std::array<uint32_t, ConfigFileSync::KindCount> checksums{};
    // When each kind's last server copy was taken, and the newest copy that came since and waits for
    // the gap to pass: a server that sends a file with every packet makes it written once in a while.
    std::array<std::optional<uint32_t>, ConfigFileSync::KindCount> takenAt{};
    std::array<std::optional<std::string>, ConfigFileSync::KindCount> waitingCopies{};
};

SyncState& State() {
    return ContextObject<SyncState>();
}

bool IsExchanged(int kind) {
    // Doubles as the bounds check for callers that index by kind afterwards: -1, 4 and 12 all
    // fail.
    return kind == 0 || kind == 1 || (kind > 1 && kind < ConfigFileSync::KindCount && kind % 2 == 1);
}

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

uint32_t Checksum(std::string_view bytes) {
    // Adler-32 of no bytes is 1, so the empty case is mapped to 0, which is also what a fresh
    // state holds: a file that was missing from the start is no change.
    return bytes.empty() ? 0 : platform::Adler32(AsBytes(bytes));
}

// The preferences hold account data and are kept like the user's own preferences file; the other
// kinds like the program's other files.
const FileKind& FileRulesOf(const std::string& name) {
    // Tested by ending because the name may carry a folder in front.
    return name.ends_with("qx.cfg") ? PreferencesFile : ProgramFile;
}

bool InUserDataFolder(int kind) {
    return Kinds[static_cast<size_t>(kind)].place == Place::UserData;
}

// The kind's file as it lies on disk; empty when it is missing or cannot be read.
std::string ReadKindFile(int kind) {
    const auto name = ConfigFileSync::KindPath(kind);
    if (!name) {
        return {};
    }
    // KindPath gave the whole path for these kinds; the others get a relative name that must still
    // be looked up.
    if (InUserDataFolder(kind)) {
        return ReadWholeFile(*name, ProgramFile).value_or(std::string());
    }
    const auto path = FindSettingsFile(*name);
    if (!path) {
        return {};
    }
    return ReadWholeFile(*path, FileRulesOf(*name)).value_or(std::string());
}

// The folders of the relative name, under the folder that holds its path.
void CreateFoldersOf(const std::string& path, const std::string& name) {
    if (!path.ends_with(name)) {
        return;
    }
    // With path "/data/Desktop/common/qx.cfg" and name "Desktop/common/qx.cfg" the base is
    // "/data/", and the loop makes "/data/Desktop", then "/data/Desktop/common".
    const std::string base = path.substr(0, path.size() - name.size());
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        std::error_code ignored;
        // A folder that already exists is no obstacle, and a real failure shows when the caller
        // writes again.
        std::filesystem::create_directory(base + name.substr(0, slash), ignored);
    }
}

bool WriteKindFile(int kind, const std::string& name, std::string_view bytes) {
    if (InUserDataFolder(kind)) {
        return WriteFileAtomically(name, bytes, ProgramFile);
    }
    const std::string path = SettingsWritePath(name);
    // This can fail because the character's folders do not exist yet; they are then made and the
    // write is tried once more.
    if (WriteFileAtomically(path, bytes, FileRulesOf(name), false)) {
        return true;
    }
    CreateFoldersOf(path, name);
    return WriteFileAtomically(path, bytes, FileRulesOf(name));
}

// A preferences file from the server keeps no line of a key that changes modes, search paths,
// server addresses, log files or passwords.
std::string WithoutKeysTheServerMayNotSet(std::string_view bytes) {
    // A line without a known key is kept; only a known key that AllowedFromServer turns down drops
    // its line.
    return WithoutLines(bytes, [](std::optional<PreferenceFileKey> key) {
        return key.has_value() && !key->AllowedFromServer();
    });
}

void RunLoader(int kind) {
    switch (Kinds[static_cast<size_t>(kind)].loader) {
    case Loader::FilterLists:
        CallHook(&ConfigurationFiles::loadFilterLists);
        break;
    case Loader::Preferences:
        Preferences::Read(nullptr, true);
        break;
    case Loader::CharacterHues:
        LoadCharacterHues();
        break;
    case Loader::SkillGroups:
        CallHook(&ConfigurationFiles::loadSkillGroups);
        break;
    case Loader::Macros:
        CallHook(&ConfigurationFiles::loadMacros);
        break;
    case Loader::None:
        break;
    }
}

// Writes and reloads a server copy; false when it cannot be written.
bool TakeServerCopy(int kind, const std::string& name, const std::string& bytes, uint32_t now) {
    SyncState& state = State();
    const size_t index = static_cast<size_t>(kind);
    // The write comes before any change of state, so a failure leaves the checksum and the gap as
    // they were.
    if (!WriteKindFile(kind, name, bytes)) {
        return false;
    }
    // Taken of the bytes as written, after filtering, so that it matches what the next pass reads
    // from disk.
    state.checksums[index] = Checksum(bytes);
    state.takenAt[index] = now;
    state.lastPassTime = now;
    RunLoader(kind);
    if (state.uploadPending) {
        ConfigFileSync::SendKind(kind);
    }
    return true;
}

bool GapHasPassed(int kind, uint32_t now) {
    const std::optional<uint32_t> taken = State().takenAt[static_cast<size_t>(kind)];
    // A copy taken at tick 10000 blocks the next until tick 15000; a kind with none taken yet is
    // free at once.
    return !taken || ElapsedTicks(now, *taken) >= ConfigFileSync::MinimumCopyGapMs;
}

// The copies that waited: each once its gap has passed, or all of them at once (the logout).
void TakeWaitingCopies(uint32_t now, bool all) {
    SyncState& state = State();
    for (int kind = 0; kind < ConfigFileSync::KindCount; ++kind) {
        std::optional<std::string>& waiting = state.waitingCopies[static_cast<size_t>(kind)];
        if (!waiting || (!all && !GapHasPassed(kind, now))) {
            continue;
        }
        // Moving the text out leaves the optional still holding a string, so it needs the reset to
        // count as empty.
        const std::string bytes = std::move(*waiting);
        waiting.reset();
        if (const auto name = ConfigFileSync::KindPath(kind)) {
            TakeServerCopy(kind, *name, bytes, now);
        }
    }
}

// Sends the contents as given, without touching the checksums. Empty contents make a packet with
// no data, which ServerFileContents on the receiving path likewise reads as an empty file.
void SendFile(int kind, std::string_view bytes) {
    std::vector<uint8_t> compressed;
    if (!bytes.empty()) {
        if (bytes.size() > ConfigFileSync::KindLimit(kind)) {
            return;
        }
        // The cap keeps the stream within ConfigPacketCapacity: 4096 bytes and the 4 in front of
        // them.
        auto stream = platform::Compress(AsBytes(bytes), ConfigFileSync::MaxCompressedBytes);
        if (!stream) {
            return;
        }
        compressed = std::move(*stream);
    }
    PacketWriter packet(ConfigPacketCapacity);
    if (BuildConfigFilePacket(packet, static_cast<uint8_t>(kind), compressed)) {
        SendPacket(packet);
    }
}

} // namespace

bool ConfigFileSync::UsesServerFiles() {
    return State().usesServerFiles;
}

void ConfigFileSync::SetUsesServerFiles(bool uses) {
    State().usesServerFiles = uses;
    char line[64];
    std::snprintf(line, sizeof line, "Client %s use server config files!", uses ? "WILL" : "WILL NOT");
    ShowDiagnosticLine(line);
}

bool ConfigFileSync::IsUploadPending() {
    return State().uploadPending;
}

void ConfigFileSync::SetUploadPending(bool pending) {
    State().uploadPending = pending;
}

// The range check comes first, since the table is indexed without one.
std::optional<std::string> ConfigFileSync::KindPath(int kind) {
    if (kind < 0 || kind >= KindCount) {
        return std::nullopt;
    }
    const KindRow& row = Kinds[static_cast<size_t>(kind)];
    if (row.place == Place::UserData) {
        const std::string folder = platform::PrivateDataFolder();
        if (folder.empty()) {
            return std::nullopt;
        }
        return folder + "/" + row.fileName;
    }
    return ServerKeptFileName(row.fileName);
}

size_t ConfigFileSync::KindLimit(int kind) {
    return kind >= 0 && kind < KindCount ? Kinds[static_cast<size_t>(kind)].limit : 0;
}

void ConfigFileSync::Poll(int force) {
    SyncState& state = State();
    if (!SessionInWorld()) {
        return;
    }
    const uint32_t now = CurrentTick();
    // Copies that waited are taken before files are compared; otherwise the pass could send an old
    // file although a newer server copy is at hand.
    TakeWaitingCopies(now, force != 0);
    if (force == 0 && !state.passDue) {
        // Only marks the pass as due; the next call runs it.
        if (ElapsedTicks(now, state.lastPassTime) > PassIntervalMs) {
            state.passDue = true;
        }
        return;
    }
    state.uploadPending = false;
    for (const int kind : ExchangedKinds) {
        const std::string bytes = ReadKindFile(kind);
        const uint32_t checksum = Checksum(bytes);
        uint32_t& stored = state.checksums[static_cast<size_t>(kind)];
        // After a Reset the stored values are 0, so the first pass sends every exchanged file that
        // is not empty.
        if (checksum == stored) {
            continue;
        }
        // Stored before the send, so each change leads to one attempt and an unchanged file is not
        // tried again at the next pass.
        stored = checksum;
        SendFile(kind, bytes);
        // Picks up edits made on disk while the program runs; at logout there is nothing left to
        // reload for.
        if (force == 0) {
            RunLoader(kind);
        }
    }
    state.passDue = false;
    state.lastPassTime = now;
}

void ConfigFileSync::SendKind(int kind) {
    if (IsExchanged(kind)) {
        SendFile(kind, ReadKindFile(kind));
    }
}

bool ConfigFileSync::Receive(int kind, std::span<const uint8_t> compressed) {
    SyncState& state = State();
    // Counts even when the file is refused below: the periodic pass is put off either way.
    state.lastPassTime = CurrentTick();
    if (!IsExchanged(kind)) {
        return false;
    }
    const std::optional<std::string> name = KindPath(kind);
    if (!name) {
        return false;
    }
    const std::optional<std::string> bytes = ServerFileContents(kind, compressed);
    if (!bytes) {
        ReportError("The server's copy of '%s' is damaged or too large; the file is kept.\n", name->c_str());
        return false;
    }
    const uint32_t now = CurrentTick();
    if (!GapHasPassed(kind, now)) {
        // Replaces an older waiting copy. With one taken at 0 ms and others arriving at 1000 and
        // 3000 ms, only the last is written, by the first Poll from 5000 ms on.
        state.waitingCopies[static_cast<size_t>(kind)] = std::move(*bytes);
        return true;
    }
    // What still waits is older than this copy and would overwrite it at the next Poll.
    state.waitingCopies[static_cast<size_t>(kind)].reset();
    return TakeServerCopy(kind, *name, *bytes, now);
}

std::optional<std::string> ConfigFileSync::ServerFileContents(int kind, std::span<const uint8_t> compressed) {
    if (!IsExchanged(kind)) {
        return std::nullopt;
    }
    std::string bytes;
    if (!compressed.empty()) {
        // Unpacking stops at the kind's limit, so a small stream cannot grow into a huge file.
        const auto unpacked = platform::Uncompress(compressed, KindLimit(kind));
        if (!unpacked) {
            return std::nullopt;
        }
        bytes.assign(unpacked->begin(), unpacked->end());
    }
    // Runs on the unpacked text, and before Receive stores or writes it, so a copy that waits is
    // filtered too.
    if (Kinds[static_cast<size_t>(kind)].loader == Loader::Preferences) {
        bytes = WithoutKeysTheServerMayNotSet(bytes);
    }
    return bytes;
}

// Returns false without changing anything when there is no server to wait for; the caller then
// leaves at once.
bool ConfigFileSync::StartLogout(bool quitting, Weak<Gump> quittingWindow) {
    SyncState& state = State();
    if (!state.usesServerFiles || !SessionInWorld() || !IsMainConnectionOpen()) {
        return false;
    }
    // Changed files must be queued ahead of the logout request, and the pass needs the session
    // still in the world.
    Poll(1);
    state.logoutPending = true;
    state.quitting = quitting;
    state.quittingWindow = quittingWindow;
    PacketWriter request(2);
    if (BuildLogoutRequestPacket(request)) {
        SendPacket(request);
    }
    return true;
}

ConfigFileSync::WaitingLogout ConfigFileSync::ConfirmLogout() {
    SyncState& state = State();
    // Restarts the pass timing for the next session but keeps the checksums.
    state.passDue = false;
    state.lastPassTime = 0;
    state.uploadPending = false;
    // The weak reference is resolved only now, so a window closed during the wait comes back as
    // null.
    return {state.quitting, state.quittingWindow.Get()};
}

bool ConfigFileSync::IsLogoutPending() {
    return State().logoutPending;
}

void ConfigFileSync::EndLogout() {
    SyncState& state = State();
    state.logoutPending = false;
    state.quitting = false;
    state.quittingWindow.Reset();
    // Copies still waiting belong to the session that ends and must not be written in the next
    // one.
    state.waitingCopies = {};
    SetUsesServerFiles(false);
}

void ConfigFileSync::Reset() {
    State() = SyncState{};
}
