/*
 * Applies server packets about items, containers, equipment, lifting, light and the clock to the
 * world model and to the windows that show it. A handler typically reads its fields, refuses a
 * packet that ended early, and then finds its objects by serial; a serial without an object is
 * usually passed over as handled. Equipment goes through shared steps that take an object out of
 * the world, colour it and attach it to its wearer. The lift handlers are tied together by
 * ItemLiftPending and the saved LiftedItemState: a refusal puts the saved item back while a lift
 * is pending, and the other outcomes only lower the flag.
 */
#include "handlers/world_object_handlers.h"

#include "core/call_hook.h"
#include "core/game_clock.h"
#include "display/system_lines.h"
#include "display/view_redraws.h"
#include "handlers/item_rules.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "resources/hues.h"
#include "ui/desktop_layout.h"
#include "ui/gump_manager.h"
#include "view/play_effects.h"
#include "windows/containers/drag_gump.h"
#include "windows/desktop/play_windows.h"
#include "world/game_window_requests.h"
#include "world/object_hues.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/object_view_requests.h"
#include "world/play_state.h"
#include "world/player_session.h"
#include "world/surroundings_changed.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <array>

namespace {

// Names no single object: HandleMobileMarkPacket clears all marks for it, and
// HandleOpenContainerPacket opens a gump with no object behind it.
constexpr uint32_t AllSerials = 0xFFFFFFFFu;
// These bits share a field with a value and say whether an optional field follows later in the
// packet. They must be masked off before the value is used.
constexpr uint32_t WorldItemAmountBit = 0x80000000u;
constexpr uint16_t WorldItemIncrementBit = 0x8000;
constexpr uint16_t WorldItemDirectionBit = 0x8000;
constexpr uint16_t WorldItemHueBit = 0x8000;
constexpr uint16_t WorldItemFlagsBit = 0x4000;
// The sum of the fields ReadContainerItem reads: 4 + 2 + 1 + 2 + 2 + 2 + 4 + 2 = 19.
// HandleContainerContentsPacket relies on it for its length check, so the two must change
// together.
constexpr size_t ContainerEntrySize = 19;
constexpr int32_t CorpseLayerCount = 26;
// Also the size of LiftRefusals: reasons 0 to 4 have a text, and 5 is the first without one.
constexpr uint8_t SilentLiftReason = 5;

constexpr std::array<const char*, SilentLiftReason> LiftRefusals = {
    "You can not pick that up.",
    "That is too far away.",
    "That is out of sight.",
    "That item does not belong to you.  You'll have to steal it.",
    "You are already holding an item.",
};

// Only whole fields count; a packet that ends inside one is refused rather than read as zeros.
PacketStatus Checked(const PacketReader& packet) {
    return packet.IsBad() ? PacketStatus::Malformed : PacketStatus::Handled;
}

bool IsPlayerSerial(uint32_t serial) {
    return serial == ThePlayerSession().PlayerSerial;
}

// Count itself is already out of range.
bool IsValidLayer(int32_t layer) {
    return layer >= 0 && layer < Layer::Count;
}

// The fields are read in the order they have in the packet, and nothing is checked here: the
// caller must either ask IsBad afterwards or make sure beforehand that a whole entry is left.
ContainerItemDescription ReadContainerItem(PacketReader& packet) {
    ContainerItemDescription item;
    item.serial = packet.ReadUInt32();
    item.graphic = packet.ReadUInt16();
    item.graphicIncrement = static_cast<int8_t>(packet.ReadByte());
    item.amount = packet.ReadUInt16();
    item.x = packet.ReadUInt16();
    item.y = packet.ReadUInt16();
    item.containerSerial = packet.ReadUInt32();
    item.hue = packet.ReadUInt16();
    return item;
}

void EmptyContainerOf(uint32_t containerSerial) {
    Container* container = AsContainer(FindObjectBySerial(containerSerial));
    if (container == nullptr) {
        return;
    }
    // The shop window of the container's owner goes first, before the items it may list are
    // released.
    if (DynamicObject* holder = container->Owner(); holder != nullptr) {
        DeleteShopWindowOf(holder);
    }
    Container::ReleaseAllChildren(container);
}

// Does nothing when the container is unknown or has no open window. A spellbook window is rebuilt
// through its hook; other windows only redraw their items.
void RedrawContainerWindow(uint32_t containerSerial) {
    Container* container = AsContainer(FindObjectBySerial(containerSerial));
    if (container == nullptr || container->window.Get() == nullptr) {
        return;
    }
    Gump* window = container->window.Get();
    if (CallHook(&GameWindowRequests::isSpellbookWindow, window)) {
        CallHook(&GameWindowRequests::rebuildSpellbookWindow, window);
    } else {
        RedrawContainerItems(window);
    }
}

// Both hues come from the record and not from ApplyArtTableHues, because the draw hue was saved
// with the item and need not be worked out from the graphic again.
DynamicObject* RebuildLiftedObject(const LiftedItemRecord& saved) {
    DynamicObject* object = CreateObjectByGraphic(saved.serial, saved.graphic, saved.graphicIncrement);
    object->hue = NormalizeHue(saved.hue);
    object->drawHue = NormalizeHue(saved.drawHue);
    object->statusFlags = saved.statusFlags;
    object->amount = saved.amount;
    return object;
}

// Tries the places the item can have come from in turn: the wearer's layer, then the container,
// then the ground at the saved position. An object that already exists under the serial is left
// where it is, so the item cannot appear twice.
void PutLiftedObjectBack(const LiftedItemRecord& saved) {
    if (FindObjectBySerial(saved.serial) != nullptr) {
        return;
    }
    DynamicObject* object = RebuildLiftedObject(saved);
    // Equipping is the last part of the condition, so a wearer that is gone or refuses the item
    // lets the search go on to the container. A holder serial of 0 means that nobody wore it.
    if (Mobile* wearer = AsMobile(FindObjectBySerial(saved.holderSerial));
        saved.holderSerial != 0 && wearer != nullptr && EquipWhileOffGrid(object, wearer, saved.layer)) {
        return;
    }
    if (Container* container = AsContainer(FindObjectBySerial(saved.containerSerial));
        saved.containerSerial != 0 && container != nullptr) {
        Container::InsertChild(object, container, saved.x, saved.y, 0);
        return;
    }
    object->PlaceAt(saved.x, saved.y, saved.z);
}

} // namespace

// The draw hue depends on the item's graphic, so a caller that changes the graphic must do so
// before this call.
void ApplyArtTableHues(DynamicObject& item, uint16_t serverHue) {
    item.hue = NormalizeHue(serverHue);
    item.drawHue = ServerObjectDrawHue(item.graphic, serverHue);
}

// An object found under the serial is taken out of its present place and keeps its own graphic;
// the graphic and increment given count only for a new object.
DynamicObject* TakeOrCreateItem(uint32_t serial, uint16_t graphic, int8_t increment) {
    if (DynamicObject* item = FindObjectBySerial(serial)) {
        item->RemoveFromWorld();
        return item;
    }
    return CreateObjectByGraphic(serial, graphic, increment);
}

// The wearer is out of the grid while its equipment changes and goes back in whether or not that
// worked. On false the item is not worn, and the caller must place or release it.
bool EquipWhileOffGrid(DynamicObject* item, Mobile* wearer, int32_t layer) {
    wearer->RemoveFromGrid();
    const bool equipped = DynamicObject::EquipOnLayer(item, wearer, layer);
    wearer->AddToGrid();
    return equipped;
}

// The packet has no fixed length, since high bits in the serial, graphic, x and y fields say which
// optional fields are there. A serial field of 0xC0000010 means serial 0x40000010 with an amount
// to read; without the top bit the amount is 1 and takes no bytes. A field wrongly read or skipped
// would shift all those after it.
PacketStatus HandleWorldItemPacket(PacketReader& packet) {
    ObjectDescription item;
    const uint32_t serialField = packet.ReadUInt32();
    const uint16_t graphicField = packet.ReadUInt16();
    item.serial = serialField & ~WorldItemAmountBit;
    item.graphic = graphicField & ~WorldItemIncrementBit;
    if ((graphicField & WorldItemIncrementBit) != 0) {
        item.graphicIncrement = static_cast<int8_t>(packet.ReadByte());
    }
    item.amount = (serialField & WorldItemAmountBit) != 0 ? packet.ReadUInt16() : 1;
    const uint16_t xField = packet.ReadUInt16();
    const uint16_t yField = packet.ReadUInt16();
    // x gives up one bit and y two: a y field of 0xC064 means y = 100 with both a hue and flags to
    // come.
    item.x = xField & 0x7FFF;
    item.y = yField & 0x3FFF;
    if ((xField & WorldItemDirectionBit) != 0) {
        item.direction = packet.ReadByte();
    }
    item.z = static_cast<int8_t>(packet.ReadByte());
    if ((yField & WorldItemHueBit) != 0) {
        item.hue = packet.ReadUInt16();
    }
    if ((yField & WorldItemFlagsBit) != 0) {
        item.flags = packet.ReadByte();
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The player's own object is not updated as a world item, even when the packet names its
    // serial.
    if (!IsPlayerSerial(item.serial)) {
        UpdateWorldObject(item);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleDeleteObjectPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* object = FindObjectBySerial(serial);
    // The player object is not released by this packet; the rest of the program goes on using it.
    if (object == nullptr || object->IsPlayer()) {
        return PacketStatus::Handled;
    }
    // A dying mobile and its coming corpse wait for the death action to end.
    if (IsDeathRecordPending(serial, serial) || IsDeathRecordPending(serial, serial | DyingSerialBit)) {
        return PacketStatus::Handled;
    }
    WorldModel& model = TheWorldModel();
    // Slot 0 of the player's layers holds the object about to go, so a lift of it can no longer be
    // pending.
    if (model.player != nullptr && model.player->layers[0] == object) {
        model.ItemLiftPending = false;
    }
    if (serial == LastTargetSerial()) {
        CloseTargetMarkers();
    }
    // The overhead texts must be taken over while the object still exists, so this comes before
    // the release.
    KeepOverheadTexts(object);
    object->Release();
    return PacketStatus::Handled;
}

PacketStatus HandleEquipItemPacket(PacketReader& packet) {
    const uint32_t itemSerial = packet.ReadUInt32();
    const uint16_t graphic = packet.ReadUInt16();
    const auto increment = static_cast<int8_t>(packet.ReadByte());
    const uint8_t layer = packet.ReadByte();
    const uint32_t wearerSerial = packet.ReadUInt32();
    const uint16_t hue = packet.ReadUInt16();
    if (packet.IsBad() || !IsValidLayer(layer) || itemSerial == wearerSerial) {
        return PacketStatus::Malformed;
    }
    // The player is named by PlayerSerial, not by what the lookup finds under the serial: the
    // player object's own serial is set again from it only now and then.
    const bool forPlayer = IsPlayerSerial(wearerSerial);
    Mobile* wearer = forPlayer ? ThePlayer() : AsMobile(FindObjectBySerial(wearerSerial));
    if (wearer == nullptr) {
        return PacketStatus::Handled;
    }
    DynamicObject* item = FindObjectBySerial(itemSerial);
    // Checked on the object as well as on the serials, because the player object can carry a
    // serial that lags behind PlayerSerial. Otherwise TakeOrCreateItem would take the wearer or
    // the player out of the world.
    if (item != nullptr && (item == wearer || item->IsPlayer())) {
        return PacketStatus::Malformed;
    }
    item = TakeOrCreateItem(itemSerial, graphic & 0x3FFF, increment);
    if (forPlayer) {
        // The player's own equipment takes the server's graphic; another mobile's keeps its own.
        item->graphicIncrement = increment;
        item->SetGraphic(graphic & 0x3FFF);
    }
    ApplyArtTableHues(*item, hue);
    // TakeOrCreateItem has already taken the item out of its former place, so after a refusal
    // nothing would hold it; it is released instead.
    if (!EquipWhileOffGrid(item, wearer, layer)) {
        item->Release();
    }
    return PacketStatus::Handled;
}

// Reads pairs of layer and item serial up to a zero layer or the end of the packet. They are
// gathered in local arrays and copied only after the last check, so a malformed packet leaves the
// corpse as it was.
PacketStatus HandleCorpseEquipmentPacket(PacketReader& packet) {
    const uint32_t corpseSerial = packet.ReadUInt32();
    std::array<uint32_t, CorpseLayerCount> layers{};
    // Tells a layer given with serial 0, which is copied, from a layer the packet did not mention,
    // which keeps its value.
    std::array<bool, CorpseLayerCount> named{};
    while (packet.Fits(1)) {
        const uint8_t layer = packet.ReadByte();
        if (layer == 0) {
            break;
        }
        const uint32_t itemSerial = packet.ReadUInt32();
        if (packet.IsBad()) {
            return PacketStatus::Malformed;
        }
        // Layers 1 to 26 go to slots 0 to 25. A higher layer is passed over, but its serial has
        // been read, so the next pair still starts in the right place.
        if (layer <= CorpseLayerCount) {
            layers[layer - 1] = itemSerial;
            named[layer - 1] = true;
        }
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* object = FindObjectBySerial(corpseSerial);
    if (object == nullptr || !object->IsCorpse()) {
        return PacketStatus::Handled;
    }
    auto& corpse = static_cast<Corpse&>(*object);
    for (int32_t i = 0; i < CorpseLayerCount; ++i) {
        if (named[i]) {
            corpse.layerItems[i] = layers[i];
        }
    }
    return PacketStatus::Handled;
}

PacketStatus HandleMobileMarkPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t flag = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    ShardSession* session = TheNetworkState().CurrentShardSession;
    if (session == nullptr) {
        return PacketStatus::Handled;
    }
    if (serial == AllSerials) {
        // The marked objects are redrawn before the set is cleared, since the set is the only list
        // here of what has to change its look.
        for (const uint32_t marked : session->markedSerials) {
            if (DynamicObject* object = FindObjectBySerial(marked)) {
                CallHook(&ObjectViewRequests::invalidateWorldObject, object);
            }
        }
        session->markedSerials.clear();
        return PacketStatus::Handled;
    }
    // A serial without an object leaves the set as it is, for marking and unmarking alike.
    DynamicObject* object = FindObjectBySerial(serial);
    if (object == nullptr) {
        return PacketStatus::Handled;
    }
    if (flag != 0) {
        session->markedSerials.insert(serial);
    } else {
        session->markedSerials.erase(serial);
    }
    CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    return PacketStatus::Handled;
}

PacketStatus HandleOpenContainerPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t gumpId = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (serial == AllSerials) {
        OpenGumpById(nullptr, gumpId);
        return PacketStatus::Handled;
    }
    // The player is found through ThePlayer and not by lookup, for the same reason as in
    // HandleEquipItemPacket.
    DynamicObject* object = IsPlayerSerial(serial) ? ThePlayer() : FindObjectBySerial(serial);
    Gump* window = nullptr;
    switch (gumpId) {
    case 0xFFFF:
        // A book that already has a window is rebuilt in place. The local window stays null for
        // this id, so the placing step at the end is not reached.
        if (Container* book = AsContainer(object); book != nullptr && book->window.Get() != nullptr) {
            CallHook(&GameWindowRequests::rebuildSpellbookWindow, book->window.Get());
        } else if (object != nullptr) {
            OpenSpellbookGump(object);
        }
        break;
    case 10:
    case 48:
        window = OpenGumpById(object, gumpId);
        break;
    case 5010:
    case 5011:
        // For these ids the serial is a switch rather than an object's name: 1 opens the window, 0
        // deletes the radar gump, and other values do nothing.
        if (serial == 1) {
            window = OpenGumpById(object, gumpId);
        } else if (serial == 0) {
            DeleteRadarGump();
        }
        break;
    case 500:
    case 501:
        window = OpenGumpById(object, gumpId);
        break;
    default:
        if (AsContainer(object) != nullptr) {
            window = OpenGumpById(object, gumpId, nullptr, true);
        }
        break;
    }
    // While saved containers are being reopened, a window opened above is put in its remembered
    // place.
    if (window != nullptr && IsReopeningSavedContainers()) {
        PlaceReopenedContainer(serial, window);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleContainerItemPacket(PacketReader& packet) {
    const ContainerItemDescription item = ReadContainerItem(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Lowered first, so that the flag is down while a single item is added.
    ThePlayState().ContainerContentsBatch = false;
    AddItemToContainer(item);
    return PacketStatus::Handled;
}

PacketStatus HandleContainerContentsPacket(PacketReader& packet) {
    const uint16_t count = packet.ReadUInt16();
    // Dividing what is left avoids a product and counts whole entries only: 37 bytes hold 37 / 19
    // = 1 entry, so a count of 2 is refused. After this check the loop can read its entries
    // without asking IsBad.
    if (packet.IsBad() || packet.Remaining() / ContainerEntrySize < count) {
        return PacketStatus::Malformed;
    }
    // An empty list names no container, so there is none to empty or redraw.
    if (count == 0) {
        return PacketStatus::Handled;
    }
    PlayState& state = ThePlayState();
    state.ContainerContentsBatch = true;
    uint32_t lastContainer = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const ContainerItemDescription item = ReadContainerItem(packet);
        // The old contents go once, on the first entry; doing it for later entries would release
        // the items just added. Only the first entry's container is emptied, and only the last
        // entry's window is redrawn, which is one and the same when the list describes one
        // container.
        if (i == 0) {
            EmptyContainerOf(item.containerSerial);
        }
        AddItemToContainer(item);
        lastContainer = item.containerSerial;
    }
    state.ContainerContentsBatch = false;
    RedrawContainerWindow(lastContainer);
    return PacketStatus::Handled;
}

PacketStatus HandleDragEffectPacket(PacketReader& packet) {
    const uint16_t graphic = packet.ReadUInt16();
    const uint8_t increment = packet.ReadByte();
    packet.Skip(4);
    const uint32_t sourceSerial = packet.ReadUInt32();
    EffectPoint source;
    source.x = packet.ReadUInt16();
    source.y = packet.ReadUInt16();
    source.z = static_cast<int8_t>(packet.ReadByte());
    const uint32_t targetSerial = packet.ReadUInt32();
    EffectPoint target;
    target.x = packet.ReadUInt16();
    target.y = packet.ReadUInt16();
    target.z = static_cast<int8_t>(packet.ReadByte());
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Each end of the flight is tied to a mobile if its serial finds one, and otherwise uses the
    // coordinates from the packet. An object that is not a mobile counts as none, so its end is a
    // fixed point as well.
    Mobile* from = sourceSerial != 0 ? AsMobile(FindObjectBySerial(sourceSerial)) : nullptr;
    Mobile* to = targetSerial != 0 ? AsMobile(FindObjectBySerial(targetSerial)) : nullptr;
    // The sum is cut to sixteen bits, so it wraps past 0xFFFF.
    const auto effect = static_cast<uint16_t>(graphic + increment);
    if (from != nullptr && to != nullptr) {
        CreateMovingEffectObjToObj(effect, from, to, 5, 1, 0);
    } else if (from != nullptr) {
        CreateMovingEffectObjToLoc(effect, from, target, 5, 1, 0);
    } else if (to != nullptr) {
        CreateMovingEffectLocToObj(effect, source, to, 5, 1, 0);
    } else {
        CreateMovingEffectLocToLoc(effect, source, target, 5, 1, 0);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleLiftRejectPacket(PacketReader& packet) {
    const uint8_t reason = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    WorldModel& model = TheWorldModel();
    // The item returns only while a lift is pending, since only then does the record describe
    // something in hand. Reason 5 restores nothing and shows no text; a reason above 5 restores
    // the item but has no text either.
    if (reason != SilentLiftReason && model.ItemLiftPending) {
        PutLiftedObjectBack(model.LiftedItemState);
    }
    DeleteDragGump();
    model.ItemLiftPending = false;
    // This bound also keeps the reason inside the array of texts.
    if (reason < SilentLiftReason) {
        ShowSystemMessage(0, 3, LiftRefusals[reason]);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleLiftEndPacket(PacketReader& packet) {
    // The four bytes are not used, but they are skipped through the reader so that the final check
    // can refuse a shorter packet.
    packet.Skip(4);
    TheWorldModel().ItemLiftPending = false;
    return Checked(packet);
}

PacketStatus HandleDropAcceptedPacket(PacketReader&) {
    TheWorldModel().ItemLiftPending = false;
    return PacketStatus::Handled;
}

PacketStatus HandlePersonalLightPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const auto level = static_cast<int8_t>(packet.ReadByte());
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Only the player's own mobile carries a personal light.
    if (DynamicObject* object = FindObjectBySerial(serial); object != nullptr && object->IsPlayer()) {
        // The cast rests on the IsPlayer test above and must stay behind it.
        static_cast<PlayerMobile*>(object)->SetPersonalLight(level);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleGlobalLightPacket(PacketReader& packet) {
    const uint8_t level = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // A level equal to the present one is dropped, which saves telling the listeners and redrawing
    // the whole view.
    if (level != CallHook(&WorldViewRequests::globalLightLevel)) {
        CallHook(&WorldViewRequests::setGlobalLightLevel, level);
        SurroundingsChanged().Emit();
        CallHook(&ViewRedraws::requestFullRedraw);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleGameTimePacket(PacketReader& packet) {
    const uint8_t hour = packet.ReadByte();
    const uint8_t minute = packet.ReadByte();
    const uint8_t second = packet.ReadByte();
    // The bound on the seconds also keeps the tick below in range: 59 / 3 = 19, the last of the 20
    // ticks, while second 47 gives tick 15.
    if (packet.IsBad() || hour >= 24 || minute >= 60 || second >= 60) {
        return PacketStatus::Malformed;
    }
    TheGameClock().hour = hour;
    TheGameClock().minute = minute;
    // A game minute has 20 ticks; the server's seconds say how far into it the clock is.
    TheGameClock().tick = second / 3;
    return PacketStatus::Handled;
}
