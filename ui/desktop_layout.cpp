/*
 * Turns a saved desktop layout into open windows, and the open windows back into a file. Loading
 * opens what it can at once and parks the rest in TheDesktopLayout(): saved places go in a pending
 * table, serials in a reopen queue. ReopenNextSavedContainer requests the object at the front of
 * that queue, and PlaceReopenedContainer later takes the serial off and applies its saved place.
 * Paperdoll and skills windows collect their places through TakePendingWindowRecord instead.
 * Saving walks the window list into records, adds those that need no open window, and writes the
 * lot under the player's serial.
 */
#include "ui/desktop_layout.h"

#include "core/atomic_file.h"
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "core/report.h"
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "net/account_session.h"
#include "net/builders/action_builders.h"
#include "net/config_file_sync.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/skill_names.h"
#include "settings/character_hues.h"
#include "settings/configuration_files.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/settings_paths.h"
#include "settings/speech_settings.h"
#include "ui/desktop_layout_file.h"
#include "ui/desktop_participant.h"
#include "ui/desktop_record_admission.h"
#include "ui/gump.h"
#include "ui/gump_ids.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/icon_gump.h"
#include "ui/icon_sources.h"
#include "world/dynamic_object.h"
#include "world/game_session.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Combined with the player's serial in a use request, this asks for the paperdoll.
constexpr uint32_t PaperdollRequestBit = 0x80000000u;
constexpr uint8_t StatusRequestOfStatus = 4;
constexpr uint8_t StatusRequestOfSkills = 5;
constexpr int32_t BackpackLayer = 21;
constexpr int32_t MinimumClientWidth = 640, MinimumClientHeight = 480;
constexpr int32_t NewPlayerViewMargin = 5;

// Falls back to the session's serial while there is no player mobile, so a layout can still be
// matched to its character.
uint32_t PlayerSerial() {
    if (const PlayerMobile* player = ThePlayer()) {
        return player->Serial();
    }
    return ThePlayerSession().PlayerSerial;
}

// Null both without a player and with an empty backpack layer, so callers test the result before
// using it.
const DynamicObject* PlayerBackpack() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr ? player->layers[BackpackLayer] : nullptr;
}

// Without a player mobile, IsPlayerDead() alone decides.
bool PlayerIsDead() {
    const PlayerMobile* player = ThePlayer();
    return (player != nullptr && player->IsGhost()) || IsPlayerDead();
}

// "desktop.qx1" to "desktop.qx6" for character slots 0 to 5; nothing for any other slot.
std::optional<std::string> SlotFileName() {
    const int32_t slot = TheAccountSession().CharacterSlot;
    if (slot < 0 || slot >= CharacterSlotCount) {
        return std::nullopt;
    }
    // The longest name, "desktop.qx6", takes 11 characters and a terminator, so 16 bytes are
    // enough while the slot stays a single digit.
    char name[16];
    std::snprintf(name, sizeof name, "desktop.qx%d", static_cast<int>(slot + 1));
    return std::string(name);
}

// A name that is not found gives nothing, which LoadDesktop takes as its cue to try the next file.
std::optional<std::string> ReadSettingsFile(const std::string& name) {
    if (const auto path = FindSettingsFile(name)) {
        return ReadWholeFile(*path, ProgramFile);
    }
    return std::nullopt;
}

void SendUseRequest(uint32_t serial) {
    PacketWriter packet;
    BuildUseObjectPacket(packet, serial);
    SendPacket(packet);
}

void SendStatusRequest(uint8_t type) {
    PacketWriter packet;
    BuildStatusRequestPacket(packet, type, PlayerSerial());
    SendPacket(packet);
}

// Acts only on a change of state, so a window already as wanted gets neither call.
void SetMinimised(Gump& gump, bool minimised) {
    if (minimised && !gump.IsMinimised()) {
        gump.Minimize();
    } else if (!minimised && gump.IsMinimised()) {
        gump.Restore();
    }
}

// Closed windows can still be linked in the list. Skipping them keeps a window on its way out from
// counting as open.
template <class Test> Gump* FirstTopLevel(Test test) {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (IsValidObject(gump) && !gump->IsClosed() && test(*gump)) {
            return gump;
        }
    }
    return nullptr;
}

void AddPending(const PendingWindowRecord& record) {
    DesktopLayoutState& state = TheDesktopLayout();
    // A damaged file could name more windows than the table holds; the extra ones open at their
    // default places.
    if (state.pending.size() < DesktopLayoutState::PendingCapacity) {
        state.pending.push_back(record);
    }
}

PendingWindowRecord PendingFrom(const DesktopRecord& record) {
    return {record.tag,   record.serial, record.minimised, record.page,
            record.width, record.height, record.x,         record.y};
}

// Queued serials are requested in the order they were added. Clearing reopenDone makes
// IsReopeningSavedContainers() answer true until the queue has drained. Nothing is queued for a
// dead player, whose containers therefore stay closed, although their pending records remain.
void QueueReopen(uint32_t serial) {
    DesktopLayoutState& state = TheDesktopLayout();
    if (PlayerIsDead() || state.reopenQueue.size() >= DesktopLayoutState::ReopenQueueCapacity) {
        return;
    }
    state.reopenQueue.push_back(serial);
    state.reopenDone = false;
}

// The newPlayer flag has effects beyond the options set here: ReadDesktopFile then accepts a
// layout with any serial, container records are redirected to the player's backpack, and reopened
// containers are put beside the game view. It therefore has to be set before the file is read.
void ApplyNewPlayerSettings() {
    DesktopLayoutState& state = TheDesktopLayout();
    state.newPlayer = true;
    state.secondNewPlayer = true;
    state.radarWindow = {};
    state.statusWindow = {};
    SetOption(TheOptionValues().newbieDesktop, true);
    if (TheOptionValues().fullScreen) {
        SwitchToWindowedMode();
    }
}

void StoreGeometry(SavedWindowGeometry& geometry, const DesktopRecord& record) {
    geometry.x = record.x;
    geometry.y = record.y;
    geometry.width = record.width;
    geometry.height = record.height;
    geometry.minimised = record.minimised;
    geometry.firstDivider = record.firstDivider;
    geometry.secondDivider = record.secondDivider;
}

// Each dimension is raised to its minimum separately: a record of 500 by 700 gives a client area
// of 640 by 700. In full screen the saved offset and size are both passed over and the game area
// starts at the origin.
void RestoreGameWindow(const DesktopRecord& record) {
    const int32_t width = std::max(record.width, MinimumClientWidth);
    const int32_t height = std::max(record.height, MinimumClientHeight);
    CreateGumpDrawingContext();
    if (IsFullScreenActive()) {
        TheDisplayGeometry().GameAreaOffset = {0, 0};
    } else {
        TheDisplayGeometry().GameAreaOffset = {record.offsetX, record.offsetY};
        // The saved place is not taken up: the window stays where the player or the window manager
        // has put it since.
        SetMainWindowClientSize(width, height);
    }
    TheDesktopLayout().geometryNotRestored = false;
}

void OpenIcon(Gump* icon) {
    if (icon != nullptr) {
        icon->Link(nullptr);
    }
}

// The first participant that owns the record's kind of window opens it; false when none could.
bool ReopenWithParticipants(const DesktopRecord& record, Gump*& opened) {
    // Cleared first, so the caller sees null when every participant declines.
    opened = nullptr;
    for (const DesktopParticipant* participant : DesktopParticipants()) {
        if (participant->ReopenSavedWindow(record, opened)) {
            return true;
        }
    }
    return false;
}

bool ReopenWithParticipants(const DesktopRecord& record) {
    Gump* opened = nullptr;
    return ReopenWithParticipants(record, opened);
}

// A record is handled in one of three ways: its window is opened and placed now, its place is
// parked until a server answer opens the window, or its geometry is stored for whenever the window
// is next opened. Each tag should agree with what TopLevelRecord or AppendCarriedWindows writes
// for it.
void RestoreRecord(const DesktopRecord& record) {
    DesktopLayoutState& state = TheDesktopLayout();
    using Tag = DesktopRecordTag;
    switch (record.tag) {
    case Tag::OwnPaperdoll:
        // Parked before the request goes out, so the place is already in the table when the answer
        // opens the window.
        AddPending(PendingFrom(record));
        SendUseRequest(PlayerSerial() | PaperdollRequestBit);
        break;
    case Tag::OwnStatus:
        if (Gump* status = OpenGumpById(ThePlayer(), StatusGumpId, nullptr, false, true)) {
            status->MoveTo(record.x, record.y, false);
            SetMinimised(*status, record.minimised);
            state.statusWindow = status;
        }
        // Sent even when no window could be opened; it does not depend on the placing above.
        SendStatusRequest(StatusRequestOfStatus);
        break;
    case Tag::Journal:
        if (Gump* journal = OpenGumpById(nullptr, JournalGumpId)) {
            // A record without a size leaves the journal at the size it opened with.
            if (record.width > 0 && record.height > 0) {
                journal->Resize(record.width, record.height, 0);
            }
            SetMinimised(*journal, record.minimised);
            journal->MoveTo(record.x, record.y, false);
        }
        break;
    case Tag::Container:
    case Tag::SizedContainer: {
        PendingWindowRecord pending = PendingFrom(record);
        // The serial in a new player's default layout is not one of this character's objects, so
        // the record is turned into one for the character's own backpack. Without a backpack there
        // is nothing to open and the record is dropped.
        if (state.newPlayer) {
            const DynamicObject* backpack = PlayerBackpack();
            if (backpack == nullptr) {
                break;
            }
            pending.serial = backpack->Serial();
        }
        AddPending(pending);
        // Uses the serial from the pending record, not the file's, because PlaceReopenedContainer
        // looks up both the queue and the table by the same serial.
        QueueReopen(pending.serial);
        break;
    }
    case Tag::Skills:
        AddPending(PendingFrom(record));
        SendStatusRequest(StatusRequestOfSkills);
        // The participants see the record as well; the result is not needed, since the parked
        // record still holds the place for a window that opens later.
        ReopenWithParticipants(record);
        break;
    case Tag::Spellbook:
        AddPending(PendingFrom(record));
        QueueReopen(record.serial);
        break;
    case Tag::Options:
        if (Gump* options = OpenGumpById(nullptr, OptionsGumpId)) {
            SetMinimised(*options, record.minimised);
            options->MoveTo(record.x, record.y, false);
        }
        break;
    case Tag::FightingStyle:
        // Success alone does not promise a window, so the pointer is tested too before it is
        // moved.
        if (Gump* style = nullptr; ReopenWithParticipants(record, style) && style != nullptr) {
            SetMinimised(*style, record.minimised);
            style->MoveTo(record.x, record.y, false);
        }
        break;
    case Tag::OldSpellIcon:
    case Tag::SpellIcon:
        // A negative art number, which is also the answer of an empty hook, means there is no
        // picture for this spell, and no icon is made.
        if (CallHookOr(-1, &IconSources::spellIconArt, record.value) >= 0) {
            OpenIcon(new SpellIconGump(record.x, record.y, record.value));
        }
        break;
    case Tag::SkillIcon:
        if (record.value < SkillNameTable::MaxSkills) {
            OpenIcon(new SkillIconGump(record.x, record.y, record.value));
        }
        break;
    case Tag::AbilityIcon:
        // 1 is the primary ability and 2 the other one, as TopLevelRecord writes them. Any other
        // value opens nothing.
        if (record.value == 1 || record.value == 2) {
            OpenIcon(new AbilityIconGump(record.x, record.y, record.value));
        }
        break;
    case Tag::ObjectHelp:
        state.objectHelp = {record.x, record.y};
        break;
    case Tag::Chat:
        // Stored even when the chat was saved closed, so the place survives for a later opening
        // and for the next save.
        StoreGeometry(state.chat, record);
        if (record.open && FirstTopLevel([](const Gump& gump) { return gump.IsChatGump(); }) == nullptr) {
            ReopenWithParticipants(record);
        }
        break;
    case Tag::OldGameWindow:
    case Tag::GameWindow:
        RestoreGameWindow(record);
        break;
    case Tag::StaffChat:
        StoreGeometry(state.staffChat, record);
        break;
    case Tag::MessengerWebView:
    case Tag::MessengerInbox: {
        const bool webView = record.tag == Tag::MessengerWebView;
        StoreGeometry(webView ? state.messengerWebView : state.messengerInbox, record);
        const bool isOpen =
            FirstTopLevel([webView](const Gump& gump) {
                return gump.Is(webView ? GumpKind::MessengerWebView : GumpKind::MessengerInbox);
            }) != nullptr;
        // A window that was saved open, is not open now and cannot be opened yet is flagged to
        // wait for the messaging connection. One that is already open needs no flag.
        if (record.open && !isOpen && !ReopenWithParticipants(record)) {
            (webView ? state.messengerWebViewWaits : state.messengerInboxWaits) = true;
        }
        break;
    }
    case Tag::Radar:
        // The file's large radar is the window of id 5010.
        if (Gump* radar = OpenGumpById(nullptr, record.value == 1 ? RadarSmallGumpId : RadarLargeGumpId)) {
            radar->MoveTo(record.x, record.y, false);
            state.radarWindow = radar;
        }
        break;
    case Tag::CombatBook:
        // The kind is checked besides the null test, so the page is only set on a combat ability
        // book.
        if (Gump* book = OpenGumpById(nullptr, CombatAbilityBookGumpId);
            book != nullptr && book->IsCombatAbilityBookGump()) {
            book->MoveTo(record.x, record.y, false);
            SetMinimised(*book, record.minimised);
            book->SetPage(static_cast<uint8_t>(record.page));
            // Comes last, once moving, minimising and the page have settled what has to fit on the
            // screen.
            book->ClampToScreen();
        }
        break;
    case Tag::ItemProps:
        // An open window is moved at once; otherwise the place is kept in the state for later use.
        if (Gump* props = FirstTopLevel([](const Gump& gump) { return gump.IsItemPropsGump(); })) {
            props->MoveTo(record.x, record.y, false);
        } else {
            state.itemPropsX = record.x;
            state.itemPropsY = record.y;
        }
        break;
    case Tag::End:
    case Tag::Obsolete:
        break;
    }
}

// How many owners up the object is carried by the player: 1 for the backpack; -1 when it is not
// carried.
int32_t CarriedDepth(const WorldObject* object) {
    const PlayerMobile* player = ThePlayer();
    // These tests guard the casts below: only a static object may be treated as StaticObject, and
    // only a transient one has an owner to follow.
    if (player == nullptr || object == nullptr || !object->IsStaticObject()) {
        return -1;
    }
    const auto* item = static_cast<const StaticObject*>(object);
    if (!item->IsTransient()) {
        return -1;
    }
    const StaticObject* owner = static_cast<const DynamicObject*>(item)->owner.Get();
    // Climbs one owner per turn. For a pouch in the backpack the first owner is the backpack,
    // which is not the player; the next is the player, so the answer is 2. The length limit ends
    // the walk even if the owner links were to form a loop.
    for (int32_t depth = 1; owner != nullptr && depth <= MaxOwnerChainLength; ++depth) {
        if (owner == player) {
            return depth;
        }
        owner = static_cast<const DynamicObject*>(owner)->owner.Get();
    }
    return -1;
}

// The object must be a non-null DynamicObject. AppendCarriedWindows calls this only after
// CarriedDepth has given a positive depth, which settles both.
uint32_t SerialOf(const WorldObject* object) {
    return static_cast<const DynamicObject*>(object)->Serial();
}

// Keeps paperdolls and status windows of other mobiles out of the layout.
bool IsOwnedByPlayer(const Gump& gump) {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && gump.OwnerObject() == player;
}

DesktopRecord RecordOf(DesktopRecordTag tag, const Gump& gump) {
    DesktopRecord record;
    record.tag = tag;
    record.x = gump.Left();
    record.y = gump.Top();
    record.minimised = gump.IsMinimised();
    return record;
}

// Works from stored geometry and not from a window, so a closed chat can still be written with its
// last place and dividers.
DesktopRecord GeometryRecord(DesktopRecordTag tag, const SavedWindowGeometry& geometry, bool open) {
    DesktopRecord record;
    record.tag = tag;
    record.x = geometry.x;
    record.y = geometry.y;
    record.width = geometry.width;
    record.height = geometry.height;
    record.minimised = geometry.minimised;
    record.firstDivider = geometry.firstDivider;
    record.secondDivider = geometry.secondDivider;
    record.open = open;
    return record;
}

// The dividers are left as they were, because a plain window does not give them. For the chat, the
// participants are asked to complete them afterwards.
void CopyGeometry(const Gump& gump, SavedWindowGeometry& geometry) {
    geometry.x = gump.Left();
    geometry.y = gump.Top();
    geometry.width = gump.Width();
    geometry.height = gump.Height();
    geometry.minimised = gump.IsMinimised();
}

// The record of a top-level window of the first walk, if its kind is saved there.
std::optional<DesktopRecord> TopLevelRecord(const Gump& gump, bool& chatOpen) {
    DesktopLayoutState& state = TheDesktopLayout();
    using Tag = DesktopRecordTag;
    // The tests run in order and the first match decides the record. Paperdoll and status windows
    // of others fail the ownership test and fall through.
    if (gump.IsPaperdollGump() && IsOwnedByPlayer(gump)) {
        return RecordOf(Tag::OwnPaperdoll, gump);
    }
    if (gump.IsStatusGump() && IsOwnedByPlayer(gump)) {
        return RecordOf(Tag::OwnStatus, gump);
    }
    if (gump.IsTextGump()) {
        DesktopRecord record = RecordOf(Tag::Journal, gump);
        record.width = gump.Width();
        record.height = gump.Height();
        return record;
    }
    if (const auto* spell = gump_cast<SpellIconGump>(&gump)) {
        DesktopRecord record = RecordOf(Tag::SpellIcon, gump);
        record.value = spell->Spell();
        return record;
    }
    if (const auto* ability = gump_cast<AbilityIconGump>(&gump)) {
        DesktopRecord record = RecordOf(Tag::AbilityIcon, gump);
        record.value = ability->IsPrimary() ? 1 : 2;
        return record;
    }
    if (const auto* skill = gump_cast<SkillIconGump>(&gump)) {
        DesktopRecord record = RecordOf(Tag::SkillIcon, gump);
        record.value = skill->Skill();
        return record;
    }
    // Every participant has to agree, so a single refusal keeps the window out of the file. This
    // is how a skills window that is not the player's own can be left out. With no participants
    // the window is saved.
    if (gump.IsSkillsGump() &&
        std::ranges::all_of(DesktopParticipants(), [&gump](const DesktopParticipant* participant) {
            return participant->SavesWindow(gump);
        })) {
        DesktopRecord record = RecordOf(Tag::Skills, gump);
        record.width = gump.Width();
        record.height = gump.Height();
        return record;
    }
    if (gump.IsOptionsGump()) {
        return RecordOf(Tag::Options, gump);
    }
    if (gump.IsFightingStyleGump()) {
        return RecordOf(Tag::FightingStyle, gump);
    }
    // The geometry member is a reference into the layout state, so copying into it updates the
    // remembered place as well as supplying the record. Dividers already stored there go into the
    // record too.
    const struct {
        bool matches;
        Tag tag;
        SavedWindowGeometry& geometry;
    } shared[] = {
        {gump.IsGmChatGump(), Tag::StaffChat, state.staffChat},
        {gump.Is(GumpKind::MessengerWebView), Tag::MessengerWebView, state.messengerWebView},
        {gump.Is(GumpKind::MessengerInbox), Tag::MessengerInbox, state.messengerInbox},
    };
    for (const auto& kind : shared) {
        if (kind.matches) {
            CopyGeometry(gump, kind.geometry);
            return GeometryRecord(kind.tag, kind.geometry, true);
        }
    }
    if (gump.IsChatGump()) {
        CopyGeometry(gump, state.chat);
        for (const DesktopParticipant* participant : DesktopParticipants()) {
            participant->CompleteGeometry(gump, state.chat);
        }
        // The chat gives no record here. CollectDesktopRecords writes exactly one for it after the
        // walk, open or closed, and this flag tells it which.
        chatOpen = true;
        return std::nullopt;
    }
    if (gump.IsRadarGump()) {
        DesktopRecord record = RecordOf(Tag::Radar, gump);
        // Restoring a radar sets only its place, so no minimised state is recorded.
        record.minimised = false;
        record.value = gump.ArtId() == RadarSmallGumpId ? 1 : 0;
        return record;
    }
    return std::nullopt;
}

// The position is that of the main window, while the size is that of the game area inside it.
// RestoreGameWindow takes up the size and the offset but not the position.
DesktopRecord GameWindowRecord() {
    DesktopRecord record;
    record.tag = DesktopRecordTag::GameWindow;
    record.offsetX = TheDisplayGeometry().GameAreaOffset.x;
    record.offsetY = TheDisplayGeometry().GameAreaOffset.y;
    GetMainWindowPosition(record.x, record.y);
    record.width = TheDisplayGeometry().GameAreaSize.width;
    record.height = TheDisplayGeometry().GameAreaSize.height;
    return record;
}

// The carried containers and spellbooks, outer ones first; the combat ability book and the
// item-properties window with the first pass.
void AppendCarriedWindows(std::vector<DesktopRecord>& records) {
    using Tag = DesktopRecordTag;
    // Makes one pass over the window list for each depth. With windows at depths 1 and 2 there are
    // three passes, the last finding nothing and ending the loop. A depth without an open window
    // stops the search, so a pouch two owners deep is saved only if something at depth 1 is open
    // too. Writing outer containers first matters on loading, because the reopen queue keeps the
    // file's order.
    bool found = true;
    for (int32_t depth = 1; found && depth <= MaxOwnerChainLength; ++depth) {
        found = false;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (!IsValidObject(gump) || gump->IsClosed()) {
                continue;
            }
            if (gump->IsContainerGump() || gump->IsSpellbookGump()) {
                // An object that is not carried has depth -1, which matches no pass, so windows of
                // containers on the ground are not saved.
                if (CarriedDepth(gump->OwnerObject()) != depth) {
                    continue;
                }
                found = true;
                DesktopRecord record =
                    RecordOf(gump->IsContainerGump() ? Tag::Container : Tag::Spellbook, *gump);
                record.serial = SerialOf(gump->OwnerObject());
                if (record.tag == Tag::Spellbook) {
                    // Only the spellbook's place is raised to zero here: a left edge of -12 is
                    // saved as 0. Containers keep a negative place, and PlaceReopenedContainer
                    // fits them to the screen later.
                    record.x = std::max(record.x, 0);
                    record.y = std::max(record.y, 0);
                    record.page = gump->Page();
                }
                // Appending during the pass leaves windows of equal depth in window list order.
                records.push_back(record);
            } else if (depth == 1 && gump->IsCombatAbilityBookGump()) {
                DesktopRecord record = RecordOf(Tag::CombatBook, *gump);
                record.x = std::max(record.x, 0);
                record.y = std::max(record.y, 0);
                record.page = gump->Page();
                records.push_back(record);
            } else if (depth == 1 && gump->IsItemPropsGump()) {
                DesktopRecord record;
                record.tag = Tag::ItemProps;
                record.x = gump->Left();
                record.y = gump->Top();
                // Participants may put another position in x and y, such as the window's anchor,
                // so the limit to zero has to follow this loop.
                for (const DesktopParticipant* participant : DesktopParticipants()) {
                    participant->SavedPosition(*gump, record.x, record.y);
                }
                record.x = std::max(record.x, 0);
                record.y = std::max(record.y, 0);
                records.push_back(record);
            }
        }
    }
}

bool WriteDesktopFile(const std::string& name, const std::string& contents) {
    const std::string path = SettingsWritePath(name);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, and there is nothing to create.
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // The error code is tested and not the return value, since create_directories also returns
        // false when the folder already exists.
        if (error) {
            ReportError("Could not create directory: %s\n", folder.string().c_str());
            return false;
        }
    }
    return WriteFileAtomically(path, contents, ProgramFile);
}

// Measures how far the window's centre is from the right and bottom edges of the view, margin
// included, and moves the window just past the nearer edge; a tie goes to the right. With a 640 by
// 480 view, a 200 by 200 window at (400, 100) is 645 - 100 - 400 = 145 from the right and 485 -
// 100 - 100 = 285 from the bottom, so it moves to (645, 100).
void PlaceBesideGameView(Gump& window) {
    const int32_t viewRight = GetViewWidth() + NewPlayerViewMargin;
    const int32_t viewBottom = GetViewHeight() + NewPlayerViewMargin;
    const int32_t halfWidth = window.Width() / 2;
    const int32_t halfHeight = window.Height() / 2;
    if (viewRight - halfWidth - window.Left() <= viewBottom - halfHeight - window.Top()) {
        window.MoveTo(viewRight, window.Top(), false);
    } else {
        window.MoveTo(window.Left(), viewBottom, false);
    }
}

} // namespace

// Assigning a fresh object returns every field to its default in the struct, so a field added
// there needs no line here. It also drops the queue and the pending records.
void DesktopLayoutState::Reset() {
    *this = DesktopLayoutState{};
}

DesktopLayoutState& TheDesktopLayout() {
    return ContextObject<DesktopLayoutState>();
}

void LoadDesktop() {
    DesktopLayoutState& state = TheDesktopLayout();
    // Starting the clock here delays the first reopen request by a full interval after loading.
    state.lastReopenSecond = GetClockSeconds();
    state.geometryNotRestored = true;
    state.messengerWebViewWaits = false;
    state.messengerInboxWaits = false;

    // The character's other files are loaded ahead of the layout, so they are in place when its
    // windows are restored.
    CallHook(&ConfigurationFiles::loadSkillGroups);
    LoadSkillNames();
    LoadCharacterHues();
    for (const DesktopParticipant* participant : DesktopParticipants()) {
        participant->LoadWithLayout();
    }

    std::optional<std::string> bytes;
    if (TheAccountSession().ShardName[0] != 0 && TheAccountSession().CharacterName[0] != 0) {
        if (const auto name = PerCharacterFileName(DesktopFileName)) {
            bytes = ReadSettingsFile(*name);
        }
    }
    // Tried both when the names are missing and when the per-character file is.
    // WriteDesktopLayoutFile uses the per-character name whenever both names are set, so a layout
    // read from a slot file moves to the other file at the next save.
    if (!bytes) {
        if (const auto name = SlotFileName()) {
            bytes = ReadSettingsFile(*name);
        }
    }
    if (bytes) {
        // With server files in use and an upload still pending, the layout found is still read,
        // but under the new player's rules.
        if (ConfigFileSync::UsesServerFiles() && ConfigFileSync::IsUploadPending()) {
            ApplyNewPlayerSettings();
        } else {
            state.newPlayer = false;
            state.secondNewPlayer = false;
            state.radarWindow = {};
            state.statusWindow = {};
        }
    } else {
        // The new player's settings apply even if this default file is missing too; then no
        // windows are restored.
        bytes = ReadSettingsFile(std::string(NewPlayerDesktopFileName));
        ApplyNewPlayerSettings();
    }
    if (bytes) {
        ReadDesktopFile({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
    }
}

void ReadDesktopFile(std::span<const uint8_t> bytes) {
    DesktopLayoutState& state = TheDesktopLayout();
    const auto file = ParseDesktopFile(bytes);
    // A layout belongs to one character, so a serial that differs is refused before any state is
    // changed. The new player's default is exempt, because it was not saved by this character.
    if (!file || (file->serial != PlayerSerial() && !state.newPlayer)) {
        return;
    }
    state.pending.clear();
    // Says whether the table holds records. It is cleared below if nothing was parked, and by the
    // two functions that take records out once the table is empty.
    state.pendingActive = true;
    // One object for the whole file, so that its count of refused records covers all of them.
    DesktopRecordAdmission admission;
    for (const DesktopRecord& record : file->records) {
        if (admission.Admit(record.tag)) {
            RestoreRecord(record);
        }
    }
    if (admission.Refused() > 0) {
        ReportError("The desktop layout holds more windows than are reopened: %zu left closed",
                    admission.Refused());
    }
    if (state.pending.empty()) {
        state.pendingActive = false;
    }
}

std::vector<DesktopRecord> CollectDesktopRecords() {
    DesktopLayoutState& state = TheDesktopLayout();
    std::vector<DesktopRecord> records;
    bool chatOpen = false;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (!IsValidObject(gump) || gump->IsClosed()) {
            continue;
        }
        if (auto record = TopLevelRecord(*gump, chatOpen)) {
            records.push_back(*record);
        }
    }
    // Written after the walk, because only then is chatOpen known and the chat's geometry up to
    // date.
    records.push_back(GeometryRecord(DesktopRecordTag::Chat, state.chat, chatOpen));
    records.push_back(GameWindowRecord());
    AppendCarriedWindows(records);
    // The object help place comes from the state and not from a window, so this record is written
    // every time.
    DesktopRecord objectHelp;
    objectHelp.tag = DesktopRecordTag::ObjectHelp;
    objectHelp.x = state.objectHelp.x;
    objectHelp.y = state.objectHelp.y;
    records.push_back(objectHelp);
    return records;
}

void SaveDesktop() {
    if (IsConnected() && TheGameSession().Active()) {
        WriteDesktopLayoutFile();
    }
}

bool WriteDesktopLayoutFile() {
    std::optional<std::string> name;
    if (TheAccountSession().ShardName[0] != 0 && TheAccountSession().CharacterName[0] != 0) {
        name = PerCharacterFileName(DesktopFileName);
    } else {
        name = SlotFileName();
    }
    // Happens without names and with a slot out of range. Returning here means the participants'
    // files and the configuration are not written either.
    if (!name) {
        return false;
    }
    for (const DesktopParticipant* participant : DesktopParticipants()) {
        participant->SaveWithLayout();
    }
    WriteConfiguration();
    // Collecting is more than reading: it refreshes the stored geometry of open chat and messenger
    // windows.
    const std::vector<DesktopRecord> records = CollectDesktopRecords();
    return WriteDesktopFile(*name, SerializeDesktopFile(PlayerSerial(), records));
}

bool IsReopeningSavedContainers() {
    return !TheDesktopLayout().reopenDone;
}

bool IsNewPlayerDesktop() {
    return TheDesktopLayout().newPlayer;
}

// Handles at most one queue entry per interval. A carried object is requested again each time
// until PlaceReopenedContainer takes its serial off the queue.
void ReopenNextSavedContainer() {
    DesktopLayoutState& state = TheDesktopLayout();
    const uint32_t now = GetClockSeconds();
    // With a last turn at second 100, calls at 101 and 102 return and the one at 103 goes on. The
    // unsigned difference stays right when the counter wraps.
    if (now - state.lastReopenSecond < DesktopLayoutState::ReopenIntervalSeconds) {
        return;
    }
    state.lastReopenSecond = now;
    // Outside the world there is nobody to ask, so the whole queue is given up.
    if (!TheGameSession().Active()) {
        ClearSavedContainers();
        return;
    }
    if (!state.reopenQueue.empty()) {
        const uint32_t serial = state.reopenQueue.front();
        const DynamicObject* object = FindObjectBySerial(serial);
        // Only objects that are known and still carried by the player are requested.
        if (object != nullptr && object->IsInside(ThePlayer())) {
            // It stays first until its window opens.
            SendUseRequest(serial);
            return;
        }
        // Reached when the object is gone or no longer carried. The next serial waits for the
        // following interval.
        state.reopenQueue.pop_front();
    }
    if (state.reopenQueue.empty()) {
        state.reopenDone = true;
    }
}

// Only the serials go; the saved places in the pending table are left alone.
void ClearSavedContainers() {
    DesktopLayoutState& state = TheDesktopLayout();
    state.reopenQueue.clear();
    state.reopenDone = true;
}

void PlaceReopenedContainer(uint32_t serial, Gump* window) {
    DesktopLayoutState& state = TheDesktopLayout();
    const auto queued = std::find(state.reopenQueue.begin(), state.reopenQueue.end(), serial);
    // A serial that was not queued belongs to a window opened in some other way, which stays where
    // it is.
    if (queued == state.reopenQueue.end()) {
        return;
    }
    state.reopenQueue.erase(queued);
    if (const DynamicObject* backpack = PlayerBackpack();
        backpack != nullptr && backpack->Serial() == serial) {
        state.backpackReopened = true;
    }
    if (state.reopenQueue.empty()) {
        state.reopenDone = true;
    }
    // The serial is already off the queue by now, so even without a window it is not requested
    // again.
    if (window == nullptr) {
        return;
    }
    // Takes every record for the serial, not just the first. For a new player several container
    // records can carry the backpack's serial; they are applied in turn and the last one decides
    // the place.
    for (auto record = state.pending.begin(); record != state.pending.end();) {
        // The tag is tested as well as the serial, because paperdoll and skills records share this
        // table and are taken by tag.
        const bool forWindow = record->serial == serial && (record->tag == DesktopRecordTag::Container ||
                                                            record->tag == DesktopRecordTag::SizedContainer ||
                                                            record->tag == DesktopRecordTag::Spellbook);
        if (!forWindow) {
            ++record;
            continue;
        }
        window->MoveTo(record->x, record->y, false);
        if (window->IsSpellbookGump()) {
            window->SetPage(static_cast<uint8_t>(record->page));
        }
        SetMinimised(*window, record->minimised);
        // The saved place is only the starting point for a new player's container: the nearer edge
        // of the game view is chosen from it.
        if (!window->IsSpellbookGump() && state.newPlayer) {
            PlaceBesideGameView(*window);
        }
        // Last, because the saved place or the move beside the view may lie partly off the screen.
        window->ClampToScreen();
        // Going on from the iterator erase returns keeps the loop valid after the removal.
        record = state.pending.erase(record);
    }
    if (state.pending.empty()) {
        state.pendingActive = false;
    }
}

std::optional<PendingWindowRecord> TakePendingWindowRecord(DesktopRecordTag tag) {
    DesktopLayoutState& state = TheDesktopLayout();
    const auto found = std::find_if(state.pending.begin(), state.pending.end(),
                                    [tag](const PendingWindowRecord& record) { return record.tag == tag; });
    if (found == state.pending.end()) {
        return std::nullopt;
    }
    // Copied before the erase, which would leave the iterator pointing at nothing usable. Further
    // records of the same tag stay for later calls.
    const PendingWindowRecord record = *found;
    state.pending.erase(found);
    if (state.pending.empty()) {
        state.pendingActive = false;
    }
    return record;
}
