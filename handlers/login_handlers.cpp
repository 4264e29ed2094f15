/*
 * Handles the packets that take the player from login to a game server: refusals and errors,
 * server lists, the relay and character lists. Servers, characters and starting places go into the
 * shared login state, and the login windows are filled from it. A packet may also belong to a
 * further session, which opens no selection screen: it picks its server by name and plays its
 * first character by itself. Paths that give up the main login use EndLoginAttempt, which resets
 * the progress flags and closes the main connection.
 */
#include "handlers/login_handlers.h"

#include "core/ascii_case.h"
#include "core/call_hook.h"
#include "core/message_box.h"
#include "core/random_number.h"
#include "core/wide_string.h"
#include "display/system_lines.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "messenger/messenger_services.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/ping_service.h"
#include "net/shard_session.h"
#include "platform/display.h"
#include "resources/account_features.h"
#include "resources/cliloc.h"
#include "resources/installed_facets.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/close_groups.h"
#include "ui/desktop_layout.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/scroll_choice_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr size_t CharacterTextWidth = 30;
// An entry is a name and a password of 30 bytes each, 60 in all. The entry widths here limit how
// many entries are read, so they must match the fields the reading loops take.
constexpr size_t CharacterEntryWidth = 2 * CharacterTextWidth;
// Lists carry at least this many character entries, empty ones included.
constexpr size_t MinimumCharacterEntries = 5;
constexpr size_t ServerNameWidth = 32;
// Index, name, percent full, time zone and address: 2 + 32 + 1 + 1 + 4 = 40 bytes.
constexpr size_t ServerEntryWidth = 2 + ServerNameWidth + 1 + 1 + 4;
constexpr size_t SingleServerNameWidth = 16;
// The short layout has a one-byte index and a name, 17 bytes, without load, time zone or address.
constexpr size_t SingleServerEntryWidth = 1 + SingleServerNameWidth;
constexpr size_t PlaceNameWidth = 31;
// An index byte and two names, city and area: 1 + 2 * 31 = 63 bytes.
constexpr size_t LocationEntryWidth = 1 + 2 * PlaceNameWidth;
constexpr int MessageHue = 0;
constexpr int MessageFont = 3;
constexpr int32_t ServerChoiceFrameArt = 3000;
constexpr char ServersDownText[] =
    "The Tolvar Online servers are currently down.  Please try again in a few moments.";

// Login refusals 0x82 by reason; any other reason but 254 shows the last text.
constexpr std::pair<uint8_t, int32_t> RefusalTexts[] = {
    {0, 3000033}, {1, 3000034}, {2, 3000035}, {3, 3000036},
    {5, 1043324}, {6, 1043325}, {7, 1043326}, {9, 1062849},
};
constexpr int32_t OtherRefusalText = 3000037;
// Handled apart from the texts, because this reason shows no box.
constexpr uint8_t BackToMainMenu = 254;

// Character operations 0x85 that failed, by reason.
constexpr const char* CharacterFailureTexts[] = {
    "That character password is invalid.",
    "That character does not exist.",
    "That character is being played right now.",
    "That character is not old enough to delete. The character must be 7 days old before it can be deleted.",
    "That character is currently queued for backup and cannot be deleted.",
};
constexpr char OtherCharacterFailureText[] = "Couldn't carry out your request.";

std::u16string Cliloc(int32_t id) {
    WideString text;
    GetCliloc(text, id, 0);
    // A u16string must not be built from a null pointer, so a null text becomes an empty string.
    return std::u16string(text.c_str() != nullptr ? text.c_str() : u"");
}

void ShowClilocBox(int32_t id, bool logOutOnClose) {
    // The temporary string lives until this call returns, so the pointer is good for the duration
    // of the call and no longer.
    ShowLoginBox(Cliloc(id).c_str(), logOutOnClose);
}

// The format may use one or two text fields; an unused second argument is ignored. Text beyond 159
// characters is cut off.
void ShowLine(const char* format, const char* first, const char* second = "") {
    char line[160];
    std::snprintf(line, sizeof line, format, first, second);
    ShowSystemMessage(MessageHue, MessageFont, line);
}

// A refusal ends the login attempt, and the account panel was hidden while the attempt waited:
// unless the server list or the character screen shows, the panel comes back, so that the player can
// try again. Whether a screen shows now; without one, closing the refusal's box goes back to a new
// main menu instead of leaving an empty screen.
bool ShowLoginScreenAgain() {
    const LoginWindows& windows = TheLoginWindows();
    // A screen that exists but is hidden does not count as shown.
    const auto shown = [](const Gump* screen) { return screen != nullptr && screen->IsVisible(); };
    if (shown(windows.serverList.Get()) || shown(windows.characterScreen.Get())) {
        return true;
    }
    AcctLoginGump* panel = windows.accountLogin.Get();
    // Without an account panel there is nothing to go back to, and the caller makes the box log
    // out when it closes.
    if (panel == nullptr) {
        return false;
    }
    panel->SetVisible(true);
    // The box takes the keys and gives them back when it closes: Enter then logs in again.
    SetKeyboardFocus(panel->PasswordField());
    return true;
}

void StoreLoginKey(uint8_t key) {
    // The key is kept in memory and written to the preferences at once, so both hold the same
    // value.
    ThePreferenceState().nextLoginKey = key;
    Preferences::WriteKey(PreferenceKey::NextLoginKey, std::to_string(key).c_str());
}

// The connection of the session whose packet is handled: a further session's own, else the main.
GameConnection* SessionConnection() {
    if (ShardSession* session = TheNetworkState().CurrentShardSession) {
        // A session without a connection gives null here; the main connection does not stand in
        // for it.
        return session->connection;
    }
    return TheMainConnection();
}

bool IsExtraSessionPacket() {
    const GameConnection* connection = SessionConnection();
    // The null test matters because SessionConnection can return null.
    return connection != nullptr && connection->IsExtraSession();
}

// Entries a character list holds: at least five, never more than the packet's bytes allow.
size_t CharacterEntriesIn(PacketReader& packet, uint8_t count) {
    // A count of 2 with 400 bytes left gives 5, as 400 / 60 is 6. A count of 7 with 250 bytes left
    // gives 4. The remaining bytes may include later fields, so this is an upper bound and not
    // proof that the entries are there.
    const size_t listed = std::max<size_t>(count, MinimumCharacterEntries);
    return std::min(listed, packet.Remaining() / CharacterEntryWidth);
}

// Reads the character entries into the tables; entries past the six slots are passed over.
void ReadCharacterEntries(PacketReader& packet, size_t entries) {
    LoginState& state = TheLoginState();
    for (size_t i = 0; i < entries; ++i) {
        const std::string_view name = packet.ReadFixedText(CharacterTextWidth);
        const std::string_view password = packet.ReadFixedText(CharacterTextWidth);
        // The position in the packet is the slot, so an empty entry is passed over without moving
        // the later ones: with names first and third, slots 0 and 2 are filled.
        if (!name.empty()) {
            state.StoreCharacter(static_cast<int32_t>(i), name, password);
        }
    }
}

void ReadStartingLocations(PacketReader& packet) {
    LoginState& state = TheLoginState();
    // The places of an earlier list must not stay in front of the new ones.
    state.startingLocations.clear();
    const size_t count = std::min<size_t>(packet.ReadByte(), packet.Remaining() / LocationEntryWidth);
    for (size_t i = 0; i < count; ++i) {
        StartingLocation location;
        location.index = packet.ReadByte();
        const std::string city(packet.ReadFixedText(PlaceNameWidth));
        const std::string area(packet.ReadFixedText(PlaceNameWidth));
        // CityOf splits the text at this separator again, so the two must change together.
        location.text = city + ": " + area;
        state.startingLocations.push_back(std::move(location));
    }
}

std::string_view CityOf(const StartingLocation& location) {
    // The last separator counts, so New: Port: Inn gives New: Port. The result points into the
    // location's text and must not be used after that location is moved or changed.
    return std::string_view(location.text).substr(0, location.text.rfind(": "));
}

// Consecutive locations of one city form a group; the groups are shuffled, each keeping its order.
void ShuffleCityGroups(std::vector<StartingLocation>& locations) {
    std::vector<std::vector<StartingLocation>> groups;
    for (StartingLocation& location : locations) {
        // The names are compared before the location is moved into its group. Neighbours alone are
        // compared, so the cities A, A, B, A make three groups.
        if (groups.empty() || CityOf(groups.back().front()) != CityOf(location)) {
            groups.emplace_back();
        }
        groups.back().push_back(std::move(location));
    }
    // Shuffles from the back: each step swaps the last open position with one drawn at or before
    // it. The final group needs no step, and fewer than two groups mean no loop at all.
    for (size_t i = groups.size(); i > 1; --i) {
        std::swap(groups[i - 1], groups[static_cast<size_t>(RandomBelow(static_cast<int>(i)))]);
    }
    // The entries were moved out above and hold no usable text, so they are dropped before the
    // vector is filled again.
    locations.clear();
    for (std::vector<StartingLocation>& group : groups) {
        for (StartingLocation& location : group) {
            locations.push_back(std::move(location));
        }
    }
}

// A new character selection screen with the stored names; shown when it lists any, else its
// new-character action runs at once.
void OpenCharacterScreen() {
    CloseLoginWindow(TheLoginWindows().characterScreen);
    auto* screen = new LoginGump();
    TheLoginWindows().characterScreen = screen;
    screen->Link(nullptr);
    // The screen stays hidden until its names are in and it is known whether it has anything to
    // list.
    screen->SetVisible(false);
    const LoginState& state = TheLoginState();
    for (const CharacterEntry& entry : state.characters) {
        // A negative slot marks an unused entry of the table.
        if (entry.slot >= 0) {
            screen->SetSlotName(entry.name, entry.slot);
        }
    }
    CloseLoginWindow(TheLoginWindows().messageBox);
    if (state.characterCount == 0) {
        // The hidden screen is still passed on as the source of the action, so it must exist even
        // when there are no characters.
        LoginGump::OnNewCharacter(screen);
        return;
    }
    screen->SetVisible(true);
}

// Opens and closes no window itself, so each caller decides which box or menu the player sees.
void EndLoginAttempt() {
    TheNetworkState().LoginFlowActive = false;
    TheNetworkState().GameServerJoined = false;
    CloseMainConnection();
}

// The server choice closed without a choice: back to the main menu, the login over.
void LeaveServerChoice() {
    // An existing main menu is kept, which avoids a second one on top of it.
    if (!TheLoginWindows().mainMenu) {
        auto* menu = new MainMenuGump();
        TheLoginWindows().mainMenu = menu;
        menu->Link(nullptr);
    }
    EndLoginAttempt();
    CallHook(&ApplicationRequests::setWindowTitle, nullptr);
}

// The box the server choice leaves open is the one the login flow closes once connected.
void KeepConnectingNotice(Gump* box) {
    TheLoginWindows().messageBox = box;
}

// The server list arrived on a further session: the server of the session's name is chosen at once.
void ChooseServerForSession(ShardSession& session,
                            const std::vector<std::pair<uint16_t, std::string>>& names) {
    NetworkState& network = TheNetworkState();
    GameConnection* connection = session.connection;
    for (const auto& [index, name] : names) {
        // Case does not matter, and the first server with a matching name is taken.
        if (EqualsNoCase(name, session.name)) {
            // Three bytes: the packet number and the 16-bit server index.
            PacketWriter select(3);
            BuildSelectServerPacket(select, index);
            if (connection != nullptr) {
                connection->QueuePacket(select.Finish());
            }
            return;
        }
    }
    // The message uses the session's name, so it has to come before the session is removed.
    ShowLine("%s is not in the server list!", session.name.c_str());
    if (connection != nullptr) {
        connection->Close();
        // The connection is the one whose packet is being handled, so its deletion is put off and
        // not done on the spot.
        ScheduleConnectionDelete(connection);
    }
    // The session reference must not be used from here on, and the current session pointer, which
    // referred to it, is cleared next.
    RemoveShardSession(&session);
    network.CurrentShardSession = nullptr;
}

// A further session plays its first character by itself.
void PlayFirstCharacterOnSession(ShardSession& session) {
    const LoginState& state = TheLoginState();
    const auto first = std::find_if(state.characters.begin(), state.characters.end(),
                                    [](const CharacterEntry& entry) { return entry.slot >= 0; });
    if (first == state.characters.end()) {
        ShowLine("You have no characters on %s!", session.name.c_str());
        // The session is marked for closing and not removed here, so the caller's reference stays
        // usable.
        session.closeFlag = true;
        return;
    }
    // The name goes to the account and to the session, each copy cut to the size of its field.
    CopyCut(TheAccountSession().CharacterName, first->name);
    CopyCut(session.characterName, first->name);
    PacketWriter play(73);
    BuildPlayCharacterPacket(
        play, first->name,
        MakeClientBlock(static_cast<uint16_t>(TheInstalledFacets().FacetMask), false, 0, 0),
        static_cast<uint32_t>(first->slot));
    if (session.connection != nullptr) {
        session.connection->QueuePacket(play.Finish());
        // With no main connection open, this session's connection takes over that role.
        if (!IsMainConnectionOpen()) {
            MakeMainConnection(session.connection);
        }
    }
    ShowLine("Connected to %s with %s", session.name.c_str(), first->name);
}

} // namespace

// Hours between two zones, the shorter way round a 24-hour day. Zone 10 and local -9 give 19
// directly and -9 - 10 + 24 = 5 around, so 5. Zone 2 and local 10 give 8 and 32, so 8.
int32_t ServerTimeDifference(int8_t serverZone, int32_t localZone) {
    const int32_t zone = serverZone;
    const int32_t direct = std::abs(zone - localZone);
    const int32_t around = zone > 0 ? localZone - zone + 24 : zone - localZone + 24;
    return std::min(direct, around);
}

void SetLoginWindowTitle() {
    std::string title = TheAccountSession().AccountName;
    // Most accounts have no last name: no space is left for it then, which would show as a gap
    // before the shard's name.
    if (TheAccountSession().AccountLastName[0] != '\0') {
        title += std::string(" ") + TheAccountSession().AccountLastName;
    }
    // The shard name is added once a game server has been joined; before that the title shows the
    // account alone.
    if (TheNetworkState().GameServerJoined) {
        title += std::string(" (") + TheAccountSession().ShardName + ")";
    }
    CallHook(&ApplicationRequests::setWindowTitle, title.c_str());
}

PacketStatus HandleLoginRefusedPacket(PacketReader& packet) {
    const uint8_t reason = packet.ReadByte();
    // The box of the waiting login is closed first, as both branches put something else in its
    // place.
    CloseLoginWindow(TheLoginWindows().messageBox);
    if (reason == BackToMainMenu) {
        CloseTransientGumps();
        CallHook(&ApplicationRequests::setWindowTitle, nullptr);
        // A zero in the first place empties the text, so the names of the ended session are not
        // shown later.
        TheAccountSession().ShardName[0] = '\0';
        TheAccountSession().CharacterName[0] = '\0';
        ResetMessageStore();
        ResetAddressStore();
        DeleteMessagingConnection();
        CreateMessagingConnection();
        CloseLoginScreens();
        auto* menu = new MainMenuGump();
        TheLoginWindows().mainMenu = menu;
        menu->Link(nullptr);
    } else {
        const auto known = std::find_if(std::begin(RefusalTexts), std::end(RefusalTexts),
                                        [reason](const auto& entry) { return entry.first == reason; });
        const bool listed = known != std::end(RefusalTexts);
        // Called before the box opens and outside the condition below. Inside it, reason 0 or an
        // unlisted reason would skip the call and leave the account panel hidden.
        const bool screenToGoBackTo = ShowLoginScreenAgain();
        // Reason 3 with a screen to return to shows 3000036 and stays there. Reason 4 is not
        // listed, so it shows 3000037 and logs out when the box closes.
        ShowClilocBox(listed ? known->second : OtherRefusalText, reason == 0 || !listed || !screenToGoBackTo);
    }
    EndLoginAttempt();
    return PacketStatus::Handled;
}

PacketStatus HandleLoginErrorPacket(PacketReader& packet) {
    const uint8_t reason = packet.ReadByte();
    // Reason 7 opens a waiting box of its own and leaves the others open.
    if (reason != 7) {
        CloseLoginWaitingBoxes();
    }
    NetworkState& network = TheNetworkState();
    switch (reason) {
    case 0:
        ShowClilocBox(TheLoginWindows().characterScreen ? 3000007 : 3000008, false);
        break;
    case 1:
        if (LoginGump* screen = TheLoginWindows().characterScreen.Get()) {
            // A reference to the account's slot: the name is removed under the old number before
            // the number changes. The choice then moves one slot down but not below zero, so 3
            // becomes 2 and 0 stays 0.
            int32_t& slot = TheAccountSession().CharacterSlot;
            screen->RemoveSlotName(slot);
            slot = std::max(0, slot - 1);
            ShowClilocBox(3000009, false);
        } else {
            // Without a character screen there is no slot to correct, so the text is followed by a
            // request to close the program.
            ShowClilocBox(3000009, false);
            // The program ends the way a closed main window ends it, not in the middle of the pump.
            ShowMessageBox("Access Denied!", "", false);
            platform::TheDisplay().PostEvent({.kind = platform::EventKind::CloseRequested});
        }
        break;
    case 2:
        ShowClilocBox(3000006, false);
        break;
    case 5:
        CloseLoginScreens();
        ShowClilocBox(3000012, false);
        EndLoginAttempt();
        break;
    case 6:
        ShowClilocBox(3000013, false);
        break;
    case 7:
        // Beside whatever box is open, which stays.
        OpenWaitingGump(Cliloc(3000005).c_str());
        break;
    case 9:
        ShowClilocBox(1062848, false);
        SaveDesktop();
        // Cleared for reasons 9 and 10, while reason 5 ends the attempt without touching it.
        network.LoginConfirmed = false;
        EndLoginAttempt();
        break;
    case 10:
        network.LoginConfirmed = false;
        EndLoginAttempt();
        ShowClilocBox(3000611, false);
        break;
    default:
        // Any other reason shows a general text, and the login attempt is left running.
        ShowClilocBox(3000014, false);
        break;
    }
    return PacketStatus::Handled;
}

PacketStatus HandleServerListPacket(PacketReader& packet) {
    CallHook(&ApplicationRequests::sendSystemInfoIfDue);
    SetLoginWindowTitle();
    const uint8_t loginKey = packet.ReadByte();
    // Only the low byte counts; the table holds what the ping can serve and the packet can hold.
    const size_t listed = packet.ReadUInt16() & 0xFF;
    // Stored before the empty-list check, so the key is kept even when no servers are listed.
    StoreLoginKey(loginKey);
    ShardSession* session = TheNetworkState().CurrentShardSession;
    // True implies a session, which makes the dereference further down valid.
    const bool extraSession = session != nullptr && IsExtraSessionPacket();
    // An empty list ends the main login. A further session goes on instead and reports that its
    // server was not found.
    if (listed == 0 && !extraSession) {
        CloseLoginWindow(TheLoginWindows().messageBox);
        ShowLoginBox(ServersDownText, false);
        EndLoginAttempt();
        return PacketStatus::Handled;
    }
    // The smallest of three limits counts: 3 listed servers with 90 bytes left give 90 / 40, so 2
    // are read.
    const size_t count = std::min({listed, LoginState::MaxServers, packet.Remaining() / ServerEntryWidth});
    LoginState& state = TheLoginState();
    // The shared server table belongs to the main login, so a further session leaves it and the
    // ping service alone.
    if (!extraSession) {
        PingService::Start();
        state.servers.clear();
    }
    std::vector<std::pair<uint16_t, std::string>> names;
    for (size_t i = 0; i < count; ++i) {
        ServerEntry entry;
        entry.index = packet.ReadUInt16();
        const std::string_view name = packet.ReadFixedText(ServerNameWidth);
        entry.percentFull = packet.ReadByte();
        // The zone is signed: 0xF8 means -8.
        entry.timeZone = static_cast<int8_t>(packet.ReadByte());
        entry.address = packet.ReadUInt32();
        // Tested after all fields are read, so a nameless entry is skipped without shifting the
        // next one.
        if (name.empty()) {
            continue;
        }
        names.emplace_back(entry.index, std::string(name));
        if (!extraSession) {
            CopyCut(entry.name, name);
            state.servers.push_back(entry);
            if (PingService* ping = GetPingService()) {
                ping->AddServer(entry.address);
            }
        }
    }
    if (extraSession) {
        // The session may be removed inside this call, so it must not be used afterwards.
        ChooseServerForSession(*session, names);
        return PacketStatus::Handled;
    }
    CloseLoginWaitingBoxes();
    const int32_t localZone = CallHook(&ApplicationRequests::timeZoneBiasHours);
    for (ServerEntry& entry : state.servers) {
        entry.timeDifference = ServerTimeDifference(entry.timeZone, localZone);
    }
    CloseLoginWindow(TheLoginWindows().serverList);
    auto* list = new ServerListGump();
    TheLoginWindows().serverList = list;
    list->Link(nullptr);
    return PacketStatus::Handled;
}

PacketStatus HandleRelayPacket(PacketReader& packet) {
    const uint32_t address = packet.ReadUInt32();
    const uint16_t port = packet.ReadUInt16();
    const uint32_t key = packet.ReadUInt32();
    // The seed is stored before the connect is scheduled, so it is in place when the connect runs.
    TheNetworkState().SessionSeed = key;
    ScheduleGameServerConnect(address, port);
    return PacketStatus::Handled;
}

PacketStatus HandleCharacterListPacket(PacketReader& packet) {
    SetLoginWindowTitle();
    LoginState& state = TheLoginState();
    // Without this, names from an earlier list would remain in slots the new list leaves empty.
    state.ClearCharacters();
    const uint8_t count = packet.ReadByte();
    ReadCharacterEntries(packet, CharacterEntriesIn(packet, count));
    ShardSession* session = TheNetworkState().CurrentShardSession;
    // A further session stops here, so the starting places and feature flags of the main login are
    // kept.
    if (session != nullptr && IsExtraSessionPacket()) {
        PlayFirstCharacterOnSession(*session);
        return PacketStatus::Handled;
    }
    ReadStartingLocations(packet);
    // The flags follow the starting places, so those have to be read first. They later choose the
    // layout of extended sub-command 0x10.
    AccountFeatures::SetCharacterListFlags(packet.ReadUInt32());
    // Comes last because an empty character list starts the new-character action at once, when
    // places and flags must already be stored.
    OpenCharacterScreen();
    return PacketStatus::Handled;
}

PacketStatus HandleSingleServerLoginPacket(PacketReader& packet) {
    const uint8_t count = packet.ReadByte();
    const uint8_t loginKey = packet.ReadByte();
    // Once a game server is joined, the key in the packet is read past but does not replace the
    // stored one.
    if (!TheNetworkState().GameServerJoined) {
        StoreLoginKey(loginKey);
    }
    LoginState& state = TheLoginState();
    state.ClearCharacters();
    ReadCharacterEntries(packet, CharacterEntriesIn(packet, count));
    // In these two cases the character screen opens at once, and the server list and starting
    // places are not read.
    if (ThePreferenceState().InEditServerMode() || TheNetworkState().GameServerJoined) {
        OpenCharacterScreen();
        return PacketStatus::Handled;
    }
    const size_t listed = packet.ReadByte();
    if (listed == 0) {
        CloseLoginWindow(TheLoginWindows().messageBox);
        ShowLoginBox(ServersDownText, false);
        EndLoginAttempt();
        return PacketStatus::Handled;
    }
    state.servers.clear();
    const size_t servers =
        std::min({listed, LoginState::MaxServers, packet.Remaining() / SingleServerEntryWidth});
    for (size_t i = 0; i < servers; ++i) {
        ServerEntry entry;
        entry.index = packet.ReadByte();
        const std::string_view name = packet.ReadFixedText(SingleServerNameWidth);
        if (!name.empty()) {
            CopyCut(entry.name, name);
            state.servers.push_back(entry);
        }
    }
    ReadStartingLocations(packet);
    // Done before the choice opens, so places of one city stay together while the order of the
    // cities varies.
    ShuffleCityGroups(state.startingLocations);
    CloseLoginWaitingBoxes();
    auto* choice =
        new ScrollChoiceGump(nullptr, ServerChoiceFrameArt, -1, -1, 200, 215, nullptr, true, false);
    ScrollChoiceGump::ServerListActions actions;
    actions.selectServer = ServerListGump::OnServerChosen;
    actions.returnToMainMenu = LeaveServerChoice;
    actions.keepConnectingNotice = KeepConnectingNotice;
    // Actions and entries are set before the choice is linked.
    choice->SetServerListActions(actions);
    for (const ServerEntry& entry : state.servers) {
        choice->AddEntry(entry.index, entry.name);
    }
    choice->Link(nullptr);
    return PacketStatus::Handled;
}

PacketStatus HandleCharacterListUpdatePacket(PacketReader& packet) {
    LoginGump* screen = TheLoginWindows().characterScreen.Get();
    // Without a character screen there is nothing to update, and the stored characters stay as
    // they were.
    if (screen == nullptr) {
        return PacketStatus::Handled;
    }
    // The list comes again in whole; the row chosen before stays chosen while it still holds a character.
    const int32_t chosen = screen->SelectedRow();
    // Rows are removed by the slot they show: slot numbers need not run from 0 without gaps.
    while (screen->GetCharacterCount() > 0) {
        const int32_t left = screen->GetCharacterCount();
        // Rows go from the last to the first. If the returned count has not dropped, the removal
        // failed and the loop stops, as it would otherwise run forever.
        if (screen->RemoveSlotName(screen->SlotOfRow(left - 1)) == left) {
            break;
        }
    }
    LoginState& state = TheLoginState();
    state.ClearCharacters();
    const uint8_t count = packet.ReadByte();
    ReadCharacterEntries(packet, CharacterEntriesIn(packet, count));
    for (const CharacterEntry& entry : state.characters) {
        if (entry.slot >= 0) {
            screen->SetSlotName(entry.name, entry.slot);
        }
    }
    // Row 2 is chosen again when three characters remain; with two it is out of range and the
    // screen's own choice stands.
    if (chosen < screen->GetCharacterCount()) {
        screen->SelectRow(chosen);
    }
    // The "Deleting character..." box hid the screen: with the new list the player sees it again.
    CloseLoginWindow(TheLoginWindows().messageBox);
    screen->SetVisible(true);
    return PacketStatus::Handled;
}

PacketStatus HandleCharacterFailedPacket(PacketReader& packet) {
    if (!TheLoginWindows().characterScreen) {
        return PacketStatus::Handled;
    }
    const uint8_t reason = packet.ReadByte();
    // Reasons 0 to 4 index the table; the bounds test sends 5 and above to the general text.
    const char* text =
        reason < std::size(CharacterFailureTexts) ? CharacterFailureTexts[reason] : OtherCharacterFailureText;
    ShowLoginBox(text, false);
    return PacketStatus::Handled;
}
