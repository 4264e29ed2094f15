/*
 * Takes the player from a confirmed login to a displayed world, and applies the map and season
 * changes that follow. The confirmation handler stores the position in the current shard session
 * and, if that session has the main connection, places the player and sends the first requests to
 * the server. The completion handler then shows the world through EnterGameDisplay, either at once
 * or when the player presses the button of a waiting box. This order matters, because the display
 * loads terrain around a player that must already be placed. A season change throws away the
 * cached statics and terrain and sets the player down again so that the view is built anew.
 */
#include "handlers/world_entry_handlers.h"

#include "core/call_hook.h"
#include "login/login_windows.h"
#include "settings/configuration_files.h"
#include "settings/option_values.h"
#include "world/game_session.h"
#include "world/world_view_requests.h"

#include "audio/audio_services.h"
#include "core/wide_string.h"
#include "display/display_backend.h"
#include "display/screen_buffer.h"
#include "display/system_lines.h"
#include "display/view_geometry.h"
#include "display/view_redraws.h"
#include "handlers/shard_sessions.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "net/account_session.h"
#include "net/builders/action_builders.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "resources/cliloc.h"
#include "resources/def_tables.h"
#include "resources/installed_facets.h"
#include "resources/language.h"
#include "resources/unicode_font.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/close_groups.h"
#include "ui/desktop_layout.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/waiting_gump.h"
#include "view/game_area_gump.h"
#include "view/game_screen_services.h"
#include "view/transparency_circle.h"
#include "windows/desktop/window_openers.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/item_props_gump.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/sound_requests.h"
#include "world/terrain_services.h"
#include "world/terrain_window.h"
#include "world/world_model.h"
#include "world/world_update_services.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int WelcomeHue = 0;
constexpr int ConfirmHue = 55;
constexpr int MessageFont = 3;
constexpr int DiagnosticHue = 33;
// Keeps the low fourteen bits, so a graphic lies in 0 to 0x3FFF. It also takes StaticArtOffset off
// again: 0x4190 becomes 0x0190.
constexpr uint16_t BodyMask = 0x3FFF;
constexpr uint16_t StaticArtOffset = 0x4000;
constexpr uint32_t StatusRequestSkills = 5;
constexpr uint8_t FacetFlagRequest = 10;
constexpr int32_t DesolationSound = 581;
constexpr int32_t PartialInstallFlag = 1;
constexpr int32_t PartialInstallText = 1062552;
constexpr char DefaultWindowSize[] = "640x480";

void ShowDiagnostic(const char* text) {
    if (ThePreferenceState().runtimeDebugMessages) {
        ShowSystemMessage(DiagnosticHue, MessageFont, text);
    }
}

// The game-play window size the options hold, as "<width>x<height>"; 640 x 480 when it does not parse.
void GamePlayWindowSize(uint32_t& width, uint32_t& height) {
    // The defaults go in first and the numbers are parsed into locals, so a text such as "800x"
    // leaves 640 x 480 whole instead of pairing 800 with 480.
    width = 640;
    height = 480;
    const char* text = TheOptionValues().gamePlayWindowSize.data();
    unsigned parsedWidth = 0, parsedHeight = 0;
    if (text != nullptr && std::sscanf(text, "%ux%u", &parsedWidth, &parsedHeight) == 2) {
        width = parsedWidth;
        height = parsedHeight;
    }
}

// The graphic the player shows: the "art.def" replacement of its static art, else the body itself.
uint16_t ConvertedBodyGraphic(uint16_t body, uint32_t seed) {
    // Body 0x0190 is looked up as 0x4190, and a replacement of 0x4191 comes back as 0x0191.
    // Without a table or an entry the body is returned unchanged.
    const DefTable* art = DefTables::Get(DefTableSlot::Art);
    const auto artId = static_cast<uint16_t>(body + StaticArtOffset);
    if (art != nullptr && art->Contains(artId)) {
        return static_cast<uint16_t>(art->Lookup(artId, seed) & BodyMask);
    }
    return body;
}

// Sets the player up under the serial, using the player object that exists and creating one only
// when there is none. PlayerSerial is written even when no object can be made; the rest is then
// left undone.
void PlacePlayer(uint32_t serial, uint16_t body, int16_t x, int16_t y, int16_t z, uint8_t direction,
                 uint8_t mapValue) {
    ThePlayerSession().PlayerSerial = serial;
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        CreatePlayerMobile(serial);
        player = ThePlayer();
    }
    if (player == nullptr) {
        return;
    }
    player->SetSerial(serial);
    // The windows' values of a former character.
    for (size_t i = 0; i < 3; ++i) {
        player->windowValues[i] = -1;
    }
    player->graphic = static_cast<uint16_t>(body & BodyMask);
    // The serial serves as the lookup seed, so it is the same seed whenever this character is
    // placed.
    player->displayedGraphic = ConvertedBodyGraphic(player->graphic, serial);
    player->direction = direction;
    player->z = z;
    player->MoveTo(x, y, z);
    // MoveTo has no map argument, so the map value goes in through this second call.
    SetPlayerPosition(x, y, z, mapValue);
}

void SendVersionText(Connection& connection) {
    const std::string version = CallHookOr("", &ApplicationRequests::clientVersionText);
    // The text goes out with its NUL, which takes one of the four extra bytes; the other three are
    // room for what PacketBegin writes. An empty version text still sends a packet.
    PacketWriter packet(version.size() + 4);
    PacketBegin(packet, 0xBD);
    PacketWriteBytes(packet, version.c_str(), version.size() + 1);
    connection.QueuePacket(packet.Finish());
}

// What the client tells a game server once its player is placed.
void SendWorldEntryRequests(Connection& connection, uint32_t serial) {
    // Cleared before the skills are asked for, so that the flag is already down when the answer
    // arrives.
    SetSkillsWindowPendingOpen(0);
    PacketWriter status(10);
    BuildStatusRequestPacket(status, StatusRequestSkills, serial);
    connection.QueuePacket(status.Finish());
    SendVersionText(connection);

    uint32_t width = 0, height = 0;
    GamePlayWindowSize(width, height);
    // The writer sizes are five header bytes plus the payload: 5 + 4 + 4 = 13 here, 5 + 4 = 9 for
    // the language and 5 + 1 + 4 = 10 for the facets. A field added to one of these packets must
    // raise its number too.
    PacketWriter size(13);
    PacketBeginExtended(size, 0x05);
    PacketWriteUInt32(size, width);
    PacketWriteUInt32(size, height);
    connection.QueuePacket(size.Finish());

    // Three letters and a NUL.
    char language[4] = {};
    // strncpy writes no NUL when the source fills the limit; the zeroed fourth byte supplies it. A
    // two-letter code is padded with zeros, and a longer one is cut to three letters.
    std::strncpy(language, GetLanguageCode(), 3);
    PacketWriter languageCode(9);
    PacketBeginExtended(languageCode, 0x0B);
    PacketWriteBytes(languageCode, language, sizeof language);
    connection.QueuePacket(languageCode.Finish());

    PacketWriter facets(10);
    PacketBeginExtended(facets, 0x0F);
    PacketWriteByte(facets, FacetFlagRequest);
    // Only the low eight facet bits are sent, though the field has four bytes: a mask of 0x13F
    // goes out as 0x3F.
    PacketWriteUInt32(facets, TheInstalledFacets().FacetMask & 0xFF);
    connection.QueuePacket(facets.Finish());
}

// The tip of the day is asked for only while the player wants tips, as the character's own settings
// say: they are read when the world shows, so that "Don't show again" holds in a new run too.
void AskForTheTipOfTheDay() {
    GameConnection* connection = TheMainConnection();
    // The preferences must have been read by now, as EnterGameDisplay does just before the call;
    // otherwise showTips and lastTip would still be those of an earlier read.
    if (!ThePreferenceState().showTips || connection == nullptr || !IsMainConnectionOpen()) {
        return;
    }
    PacketWriter tip(4);
    BuildTipRequestPacket(tip, static_cast<uint16_t>(ThePreferenceState().lastTip), 1);
    connection->QueuePacket(tip.Finish());
}

// The button callback that HandleLoginCompletePacket gives the waiting box. The box closes before
// the world is shown; a null box is allowed and the world is shown all the same.
void EnterGameDisplayFromBox(Gump* box) {
    if (box != nullptr) {
        box->Close();
    }
    EnterGameDisplay();
}

// Walks the gump list from the front and stops at the first window of this kind, so that
// EnterGameDisplay opens one only when none is there.
bool ItemPropertyWindowOpen() {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (gump->Is(ItemPropsGump::kKind)) {
            return true;
        }
    }
    return false;
}

// The season packet of a session in the background changes only its own season.
void ChangeSessionSeason(ShardSession& session, int32_t season, bool leave) {
    const int32_t worldSeason = TheWorldModel().CurrentSeason;
    if (worldSeason == 4 && !(session.season == 4 && leave)) {
        return;
    }
    if (season >= 0 && season <= 3) {
        session.season = season;
    } else if (season == 4) {
        // Season 4 is taken only with the desolation option on; without it the session keeps the
        // season it had. Values above 4 fall through to season 0.
        session.season = TheOptionValues().desolation ? 4 : session.season;
    } else {
        session.season = 0;
    }
}

} // namespace

// Releases the placed statics, then resets the terrain window and the walk state. Transient
// objects and parts of multis stay. The reset window has no map value any more, so a caller that
// goes on showing the world must set the player's position again, as HandleSeasonPacket does.
void ReleaseViewCachesForSeason() {
    WorldModel& model = TheWorldModel();
    // A release can end other placed objects, so the walk works on handles taken first.
    std::vector<Weak<StaticObject>> statics;
    for (StaticObject* object = model.placedObjects.Front(); object != nullptr;
         object = PlacedObjectList::Next(*object)) {
        if (!object->IsTransient() && !object->IsMultiComponent()) {
            statics.emplace_back(object);
        }
    }
    for (const Weak<StaticObject>& handle : statics) {
        // The handle is empty when an earlier release in this loop has already ended the object.
        if (StaticObject* object = handle.Get()) {
            object->Release();
        }
    }
    ResetTerrainWindow();
    ResetWalkState();
}

// Works in two parts: the session's record is filled in whichever connection the packet belongs
// to, while the visible world changes only for the main connection.
PacketStatus HandleLoginConfirmPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    packet.Skip(4);
    const uint16_t body = packet.ReadUInt16();
    const auto x = static_cast<int16_t>(packet.ReadUInt16());
    const auto y = static_cast<int16_t>(packet.ReadUInt16());
    const auto z = static_cast<int16_t>(packet.ReadUInt16());
    const uint8_t direction = packet.ReadByte();
    const uint8_t mapValue = packet.ReadByte();

    const std::string title =
        std::string(TheAccountSession().CharacterName) + " (" + TheAccountSession().ShardName + ")";
    CallHook(&ApplicationRequests::setWindowTitle, title.c_str());
    NetworkState& network = TheNetworkState();
    ShardSession* session = network.CurrentShardSession;
    char line[96];
    // A long shard name is cut to fit the 96 bytes; snprintf still ends the line with a NUL.
    std::snprintf(line, sizeof line, "Login confirm on %s", session != nullptr ? session->name.c_str() : "");
    ShowSystemMessage(ConfirmHue, MessageFont, line);

    // Without a current session the packet counts as the main connection's; with one, the
    // session's own connection replaces this value below.
    GameConnection* connection = TheMainConnection();
    if (session != nullptr) {
        session->playerSerial = serial;
        session->x = x;
        session->y = y;
        session->z = z;
        session->direction = direction;
        if (session->connection != nullptr) {
            session->connection->SetLoggedIn(true);
        }
        // A value other than -1 means that a switch to this shard was waiting for the
        // confirmation. It has to happen before the comparison below, which asks for the main
        // connection afresh and so sees the one in place after the switch.
        if (session->switchRequest != -1) {
            SwitchShard(static_cast<int32_t>(session->id));
        }
        connection = session->connection;
    }
    // A session in the background ends here: its position stays in its record, and the player, the
    // screens and the world buffer are left alone.
    if (connection == nullptr || connection != TheMainConnection()) {
        return PacketStatus::Handled;
    }
    PlacePlayer(serial, body, x, y, z, direction, mapValue);

    CloseLoginWaitingBoxes();
    CloseLoginScreens();
    ShowSystemMessage(WelcomeHue, MessageFont, "Welcome to Tolvar Online!");
    ClearWorldBuffer();
    network.LoginConfirmed = true;
    CallHook(&WorldViewRequests::updateRoofClipHeight);
    SendWorldEntryRequests(*connection, serial);
    ResetPropertyCache();
    return PacketStatus::Handled;
}

// The packet's contents are not needed. While the message box is a waiting gump, the world is held
// back until its button is pressed; with no box, or a box of another kind, gump_cast gives null
// and the world is shown at once.
PacketStatus HandleLoginCompletePacket(PacketReader&) {
    CloseLoginScreens();
    if (auto* box = gump_cast<WaitingGump>(TheLoginWindows().messageBox.Get())) {
        box->SetButtonCallback(EnterGameDisplayFromBox);
        return PacketStatus::Handled;
    }
    EnterGameDisplay();
    return PacketStatus::Handled;
}

void EnterGameDisplay() {
    PushTextStyle(0);
    SetUnicodeFont(1);
    // The array's size counts the NUL, so one is taken off and the seven characters of "640x480"
    // are widened one by one.
    const std::u16string defaultSize(DefaultWindowSize, DefaultWindowSize + sizeof DefaultWindowSize - 1);
    // Set before the settings file is read, so that a file that does not name a size gives the
    // default and not the size of the former character.
    SetOption(TheOptionValues().gamePlayWindowSize, defaultSize.c_str());
    Preferences::Read("qx.cfg", true);
    // The audio switches and the volume take the values just read, so they must come after the
    // read.
    SetMusicEnabled(TheOptionValues().music);
    SetSoundEnabled(TheOptionValues().sound);
    SetSoundVolume(TheOptionValues().soundVol);
    CallHook(&ConfigurationFiles::loadMacros);
    AskForTheTipOfTheDay();

    TheGameSession().Begin();
    // The login confirmation placed the player before the world was shown, and no terrain loads
    // outside the world: the land and statics around the player are loaded now.
    if (ThePlayer() != nullptr) {
        LoadTerrainAroundPlayer();
    }
    // Kept in a local because the full-screen branch below reads the settings a second time; the
    // branch taken and the mode set here rest on the same value.
    const bool fullScreen = TheOptionValues().fullScreen;
    SetFullScreen(fullScreen);
    // Closing comes before the desktop is loaded, so that windows LoadDesktop brings back are not
    // closed with the old ones.
    CloseTransientGumps();
    LoadDesktop();
    // The centre lies five pixels above the middle of the view: 800 x 600 gives (400, 295).
    TransparencyCircle::SetCentre(GetViewWidth() / 2, GetViewHeight() / 2 - 5);
    ShowGameAreaGump(true);

    // Full-screen mode is left and entered again around a second read of the settings; the edges
    // are laid out last, once the final mode stands.
    if (fullScreen) {
        ShowDiagnostic("Using Full Screen Mode...");
        SetFullScreen(false);
        Preferences::Read("qx.cfg", true);
        SetFullScreen(true);
        LayoutGameAreaEdges();
    } else {
        ShowDiagnostic("Using Windowed Mode...");
        LayoutGameAreaEdges();
        CreateGumpDrawingContext();
    }
    CallHook(&ViewRedraws::requestFullRedraw);

    if (CallHook(&ApplicationRequests::testInstallFlags, PartialInstallFlag)) {
        WideString question;
        GetCliloc(question, PartialInstallText, 0);
        (new YesNoGump(question.c_str(), nullptr))->Link(nullptr);
    }
    if (!ItemPropertyWindowOpen()) {
        (new ItemPropsGump())->Link(nullptr);
    }
}

// The packet names a map but no position here, so -1 goes in for the three coordinates and only
// the map value is real. The login counts as confirmed from this packet too.
PacketStatus HandleMapChangePacket(PacketReader& packet) {
    packet.Skip(6);
    const uint8_t mapValue = packet.ReadByte();
    SetPlayerPosition(-1, -1, -1, mapValue);
    TheNetworkState().LoginConfirmed = true;
    return PacketStatus::Handled;
}

PacketStatus HandleSeasonPacket(PacketReader& packet) {
    const uint8_t season = packet.ReadByte();
    const bool leave = packet.ReadByte() != 0;
    ShardSession* session = TheNetworkState().CurrentShardSession;
    // Without a current session the packet is applied to the shown world, just like one from the
    // main connection.
    if (session != nullptr && session->connection != TheMainConnection()) {
        ChangeSessionSeason(*session, season, leave);
        return PacketStatus::Handled;
    }
    WorldModel& model = TheWorldModel();
    const int32_t current = model.CurrentSeason;
    // Season 4 holds until a packet carries the leave flag: season 1 without it is ignored, and
    // with it the world goes to 1. A repeat of the current season returns here too, which saves
    // the whole rebuild.
    if ((current == 4 && !leave) || season == current) {
        return PacketStatus::Handled;
    }
    if (season <= 3) {
        model.CurrentSeason = season;
    } else if (season == 4) {
        model.CurrentSeason = TheOptionValues().desolation ? 4 : current;
    } else {
        model.CurrentSeason = 0;
    }
    // Forgetting the terrain window forgets its map value too; the rebuilt window takes it back.
    const int32_t mapValue = model.terrain.CurrentMapValue;
    ReleaseViewCachesForSeason();
    PlayerMobile* player = ThePlayer();
    if (player != nullptr) {
        // Setting the same coordinates again is not idle: the terrain window was just reset, and
        // these calls fill it around the player and give it back the saved map value.
        player->MoveTo(player->x, player->y, player->z);
        SetPlayerPosition(player->x, player->y, player->z, mapValue);
    }
    ClearWorldBuffer();
    CallHook(&WorldViewRequests::updateRoofClipHeight);
    CallHook(&ViewRedraws::requestFullRedraw);
    // A repeated season has returned above, so the sound marks the change into season 4 and does
    // not play again while it lasts. It also needs an active game and a player to play at.
    if (model.CurrentSeason == 4 && TheGameSession().Active() && player != nullptr) {
        CallHook(&SoundRequests::playSoundAtObject, DesolationSound, player->x, player->y, player->z, 1.0f, 0,
                 0, 0);
    }
    return PacketStatus::Handled;
}
