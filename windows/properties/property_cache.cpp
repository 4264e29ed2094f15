// The client's copy of the servers' object property lists and the requests that fetch them.
#include "windows/properties/property_cache.h"

#include "core/hook_tables.h"
#include "core/number_text.h"
#include "core/ticks.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/cliloc.h"
#include "ui/gump_hit_test.h"
#include "windows/containers/bill_gump.h"
#include "windows/containers/drag_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_list_arrived.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/play_state.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t BatchRequestPacket = 0xD6;
constexpr uint16_t SingleRequestCommand = 0x10;

// Both ends belong to the range, so a single graphic is written with first equal to last.
struct GraphicRange {
    uint16_t first;
    uint16_t last;
};
// Items that are not containers but still describe themselves.
constexpr std::array<GraphicRange, 7> DescribedGraphics{{
    {2979, 3086},
    {4759, 4766},
    {15946, 15957},
    {3796, 3806},
    {4453, 4484},
    {7976, 7976},
    {7977, 7977},
}};

// The lists received and the requests still open, reached together through ContextObject; the
// accessors below return references, so callers change the shared state directly.
struct PropertyCacheState {
    PropertyCache cache;
    PropertyRequestQueue requests;
};

PropertyCache& Cache() {
    return ContextObject<PropertyCacheState>().cache;
}

PropertyRequestQueue& Requests() {
    return ContextObject<PropertyCacheState>().requests;
}

// The cache is keyed by signed numbers. A serial such as 0x80000001 becomes a negative key, and
// casting the key back to uint32_t restores it.
int32_t CacheKey(uint32_t serial) {
    return static_cast<int32_t>(serial);
}

bool LiesInWorld(const DynamicObject* object) {
    return object->Owner() == nullptr;
}

// The test that gates the keep-alive: the server has accepted the player into the world.
bool IsGamePhaseActive() {
    const GameConnection* connection = TheMainConnection();
    return TheNetworkState().LoginConfirmed || (connection != nullptr && connection->IsStreamMode());
}

bool IsRightButtonHeld() {
    return platform::TheDisplay().IsKeyDown(platform::vk::RightButton);
}

// Goods in a shop may have no object that FindObjectBySerial knows, so this test keeps their
// requests from being discarded in UpdatePropertyRequests.
bool ListedInShop(uint32_t serial) {
    for (Gump* gump : GumpsFrontToBack()) {
        const auto* shop = gump_cast<ShopGump>(gump);
        if (shop != nullptr && (shop->GetListedAmount(serial) != 0 || shop->GetBillAmount(serial) != 0)) {
            return true;
        }
    }
    return false;
}

// Replacing a list does not make the cache grow, so only a new serial can trigger a purge. Callers
// run this before taking a reference into the cache, because the purge may erase the entry they
// would refer to. At exactly the threshold one more list is still let in; the next new serial
// purges first.
void PurgeBeforeAdding(uint32_t serial) {
    if (!Cache().contains(CacheKey(serial)) && Cache().size() > PropertyCachePurgeThreshold) {
        PurgePropertyCache(PropertyCachePurgeCount);
    }
}

// Only a drag in progress spares a list: 0 is a serial a server may describe like any other.
std::optional<uint32_t> LiftedObjectSerial() {
    return IsDragInProgress() ? std::optional(TheWorldModel().LiftedItemState.serial) : std::nullopt;
}

// The entry's localised text with its arguments filled in; arguments replaces the entry's own.
void FormatEntry(WideString& out, uint32_t textId, const char16_t* arguments) {
    GetCliloc(out, static_cast<int32_t>(textId), 0);
    if (arguments != nullptr && arguments[0] != u'\0') {
        FormatCliloc(out, arguments, static_cast<int32_t>(textId), false);
    }
}

// The pointer leads into the entry and is good only while the entry lives unchanged.
const char16_t* ArgumentsOf(const PropertyEntry& entry) {
    return entry.hasArguments ? entry.arguments.c_str() : nullptr;
}

// The text of a list's first entry; for a stack's title the amount before the first TAB is left out
// when asked, with the blank it leaves at the front.
WideString FirstEntryText(const PropertyEntry& first, bool dropAmount) {
    // Other titles keep all their arguments even when the caller asks to drop the amount.
    dropAmount = dropAmount && first.textId == AmountTitleTextId;
    const char16_t* arguments = ArgumentsOf(first);
    if (dropAmount && arguments != nullptr) {
        // The amount is left out: the arguments start at the first TAB, none without one.
        const size_t tab = first.arguments.find(u'\t');
        // The pointer stays on the TAB instead of moving past it: "25", TAB, "arrows" becomes an
        // empty first argument, and "arrows" keeps its place as the second.
        arguments = tab != std::u16string::npos ? first.arguments.c_str() + tab : nullptr;
    }
    WideString text;
    FormatEntry(text, first.textId, arguments);
    if (dropAmount && text.Length() > 0 && text.c_str()[0] == u' ') {
        text = WideString(text.c_str() + 1);
    }
    return text;
}

} // namespace

PropertyCache& ThePropertyCache() {
    return Cache();
}

PropertyRequestQueue& ThePropertyRequestQueue() {
    return Requests();
}

// Null means nothing is cached; an outdated placeholder is returned like any other list, with no
// entries. The cache owns the result, so a purge, a drop or a new revision for the serial ends its
// life.
const PropertyList* FindPropertyList(uint32_t serial) {
    const auto found = Cache().find(CacheKey(serial));
    return found != Cache().end() ? found->second.get() : nullptr;
}

// Purging by the full size empties the cache except for the list of an object being dragged, which
// the purge spares.
void ResetPropertyCache() {
    Requests().clear();
    PurgePropertyCache(Cache().size());
}

// A serial without a list counts as out of date for whatever revision is offered. The comparison
// is signed and strict, so an equal revision is not newer.
bool IsPropertyRevisionNewer(uint32_t serial, uint32_t revision) {
    const PropertyList* list = FindPropertyList(serial);
    return list == nullptr || list->revision < static_cast<int32_t>(revision);
}

// A transient container qualifies whatever its graphic; anything else must fall into one of the
// described ranges, for example 2979 to 3086.
bool ObjectHasProperties(const StaticObject* object) {
    if (object == nullptr) {
        return false;
    }
    if (object->IsTransient() && object->IsContainer()) {
        return true;
    }
    const uint16_t graphic = object->graphic;
    return std::any_of(
        DescribedGraphics.begin(), DescribedGraphics.end(),
        [graphic](const GraphicRange& range) { return graphic >= range.first && graphic <= range.last; });
}

// Builds a list one entry per call. Calls with the same revision add to it, while a different
// revision, higher or lower, discards what was there: A and B under revision 5 followed by A under
// 6 leaves only A.
void AddPropertyEntry(uint32_t serial, uint32_t revision, uint32_t textId, const char16_t* arguments) {
    PurgeBeforeAdding(serial);
    std::unique_ptr<PropertyList>& list = Cache()[CacheKey(serial)];
    if (list != nullptr && list->revision != static_cast<int32_t>(revision)) {
        list.reset();
    }
    if (list == nullptr) {
        list = std::make_unique<PropertyList>();
        list->revision = static_cast<int32_t>(revision);
    }
    // Set on each call, because a placeholder whose revision happens to match is reused and would
    // otherwise stay marked outdated.
    list->state = PropertyList::Current;
    std::vector<PropertyEntry>& entries = list->entries;
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [textId](const PropertyEntry& entry) { return entry.textId == textId; });
    if (same != entries.end()) {
        // A repeated textId moves to the end with its new arguments, so A, B, A leaves B, A. Order
        // matters here, as the title is read from the first entry.
        entries.erase(same);
    }
    entries.push_back(
        {textId, arguments != nullptr ? std::u16string(arguments) : std::u16string(), arguments != nullptr});
}

// A serial with no list at all is not outdated; only a placeholder left by DropPropertyList is.
bool IsPropertyListOutdated(uint32_t serial) {
    const PropertyList* list = FindPropertyList(serial);
    return list != nullptr && list->state == PropertyList::Outdated;
}

// An object lying in the world loses its list now and is asked for again only when something
// queues it. For a held or unknown object the request is queued at once, and the old list stays
// readable until the answer replaces it.
void InvalidatePropertyList(uint32_t serial) {
    const DynamicObject* object = FindObjectBySerial(serial);
    if (object != nullptr && LiesInWorld(object)) {
        DropPropertyList(serial);
    } else {
        QueuePropertyRequest(serial);
    }
}

// The entries go, but an empty list marked outdated stays behind, so that
// RequeueOutdatedPropertyLists can find the serial again.
void DropPropertyList(uint32_t serial) {
    PurgeBeforeAdding(serial);
    auto placeholder = std::make_unique<PropertyList>();
    placeholder->state = PropertyList::Outdated;
    Cache()[CacheKey(serial)] = std::move(placeholder);
}

// Turns queued requests, waiting or already sent, into outdated placeholders, from which
// RequeueOutdatedPropertyLists can queue them again. Lists cached for those serials lose their
// entries. Serial 0 leaves the queue without a placeholder.
void DeferQueuedPropertyRequests() {
    std::vector<uint32_t> deferred;
    deferred.reserve(Requests().size());
    for (const auto& [serial, sendTime] : Requests()) {
        if (serial != 0) {
            deferred.push_back(serial);
        }
    }
    Requests().clear();
    for (const uint32_t serial : deferred) {
        DropPropertyList(serial);
    }
}

// The placeholders stay in place, and queueing touches only the request map, so the cache can be
// walked meanwhile. A second call adds nothing for serials still queued.
void RequeueOutdatedPropertyLists() {
    for (const auto& [key, list] : Cache()) {
        if (list != nullptr && list->state == PropertyList::Outdated) {
            QueuePropertyRequest(static_cast<uint32_t>(key));
        }
    }
}

// An entry already present keeps its send time, so asking again neither resends a request in
// flight nor restarts its timeout.
void QueuePropertyRequest(uint32_t serial) {
    Requests().try_emplace(serial, 0u);
}

// The first pass discards dead requests and counts those in flight; the second sends waiting ones
// until the limit is reached. With room for two and five waiting, two go out and three stay for a
// later call.
void UpdatePropertyRequests() {
    // While this holds, nothing is sent and nothing is dropped, so the queue simply waits.
    if (IsRightButtonHeld() || !IsGamePhaseActive()) {
        return;
    }
    // 0 marks a request still waiting, so a clock that reads 0 counts as 1 here and when stamping.
    const uint32_t now = std::max(CurrentTick(), 1u);
    int32_t inFlight = 0;
    for (auto entry = Requests().begin(); entry != Requests().end();) {
        const auto [serial, sentAt] = *entry;
        // Wrap-aware: a request sent just before the counter wraps is still given up in time.
        const bool givenUp = sentAt != 0 && ElapsedTicks(now, sentAt) > PropertyRequestTimeout;
        // A request that timed out is erased rather than resent, and has to be queued again to be
        // tried once more. One whose object is gone and is in no shop is dropped too, sent or not.
        if (!givenUp && (FindObjectBySerial(serial) != nullptr || ListedInShop(serial))) {
            inFlight += sentAt != 0 ? 1 : 0;
            ++entry;
        } else {
            entry = Requests().erase(entry);
        }
    }
    if (inFlight >= MaxPropertyRequestsInFlight) {
        return;
    }
    const bool batch = ThePlayState().PropertyBatchRequests;
    // Room for 3 bytes ahead of the serials and 4 for each serial. The in-flight limit also bounds
    // the loop below, so the buffer cannot receive more serials than it has space for.
    std::array<uint8_t, 3 + 4 * MaxPropertyRequestsInFlight> batchBuffer{};
    PacketWriter batchPacket(batchBuffer);
    if (batch) {
        PacketBegin(batchPacket, BatchRequestPacket);
    }
    const uint32_t sendTime = std::max(CurrentTick(), 1u);
    int32_t appended = 0;
    for (auto& [serial, sentAt] : Requests()) {
        if (inFlight >= MaxPropertyRequestsInFlight) {
            break;
        }
        if (sentAt != 0) {
            continue;
        }
        if (batch) {
            PacketWriteUInt32(batchPacket, serial);
            ++appended;
        } else {
            PacketWriter single(9);
            PacketBeginExtended(single, SingleRequestCommand);
            PacketWriteUInt32(single, serial);
            SendPacket(single);
        }
        // Stamps the map entry itself, which moves the request from waiting to in flight.
        sentAt = sendTime;
        ++inFlight;
    }
    // The batch packet was begun before it was known whether anything was waiting; without a
    // serial it is discarded.
    if (appended > 0) {
        SendPacket(batchPacket);
    }
}

// Closes a request once its list is complete. The entry is erased before the listeners run, so a
// request that one of them queues for the same serial survives.
void FinishPropertyList(uint32_t serial) {
    Requests().erase(serial);
    PropertyListArrived().Emit(serial);
    if (serial == TheItemPropsState().currentSerial) {
        ItemProps::Refresh(true);
    }
    // Open shops and bills are redrawn without asking whether they show this serial.
    for (Gump* gump : GumpsFrontToBack()) {
        if (auto* shop = gump_cast<ShopGump>(gump); shop != nullptr && !shop->IsClosed()) {
            shop->Redraw();
        } else if (auto* bill = gump_cast<BillGump>(gump); bill != nullptr && !bill->IsClosed()) {
            bill->Redraw();
        }
    }
}

// The title entry is counted too, so a list with one body line gives 2; a placeholder gives 0,
// just like no list.
int GetPropertyCount(uint32_t serial) {
    const PropertyList* list = FindPropertyList(serial);
    return list != nullptr ? static_cast<int>(list->entries.size()) : 0;
}

// Unlike DropPropertyList this leaves no placeholder, so the serial is not picked up by a later
// requeue. A request already queued is untouched.
void ClearPropertyList(uint32_t serial) {
    Cache().erase(CacheKey(serial));
}

// Removes up to count lists, the most dispensable first: those of unknown objects, then of objects
// lying in the world, then the rest. With count 100, 60 unknown and 30 in the world, 10 of the
// others go as well. The dragged object's list is spared in each pass, so fewer than count may go.
void PurgePropertyCache(size_t count) {
    const std::optional<uint32_t> lifted = LiftedObjectSerial();
    size_t removed = 0;
    const auto purgeWhere = [&](auto&& removable) {
        for (auto entry = Cache().begin(); entry != Cache().end() && removed < count;) {
            const auto serial = static_cast<uint32_t>(entry->first);
            // Without a drag lifted is empty, and an empty optional differs from every serial, 0
            // included.
            if (serial != lifted && removable(FindObjectBySerial(serial))) {
                entry = Cache().erase(entry);
                ++removed;
            } else {
                ++entry;
            }
        }
    };
    purgeWhere([](const DynamicObject* object) { return object == nullptr; });
    purgeWhere([](const DynamicObject* object) { return object == nullptr || LiesInWorld(object); });
    purgeWhere([](const DynamicObject*) { return true; });
}

// Falls back to the object's localised name when there are no entries. A mobile without entries
// gets no text, though the centring tags are still written. Nothing is requested here, unlike in
// GetPropertyName.
void BuildPropertyTitleText(uint32_t serial, WideString& out, bool centre, bool fullTitle) {
    out = u"";
    if (centre) {
        out += u"<CENTER>";
    }
    const PropertyList* list = FindPropertyList(serial);
    if (list != nullptr && !list->entries.empty()) {
        WideString title = FirstEntryText(list->entries.front(), !fullTitle);
        // Capitalised before it is appended, so the markup around it is left alone.
        title.CapitalizeWords();
        out += title;
    } else if (const DynamicObject* object = FindObjectBySerial(serial);
               object != nullptr && !object->IsMobile()) {
        WideString name(object->GetLocalizedName().c_str());
        name.CapitalizeWords();
        out += name;
    }
    if (centre) {
        out += u"</CENTER>";
    }
}

// Leaves the capitalisation as it is and returns an empty string, without tags, when no name is
// found. If there are no entries but the object is known, a request is queued as a side effect,
// for mobiles too, so a later call may give a better name.
std::u16string GetPropertyName(uint32_t serial, bool centre, bool keepAmount) {
    WideString name;
    if (const PropertyList* list = FindPropertyList(serial); list != nullptr && !list->entries.empty()) {
        name = FirstEntryText(list->entries.front(), !keepAmount);
    } else if (const DynamicObject* object = FindObjectBySerial(serial)) {
        if (!object->IsMobile()) {
            name = WideString(object->GetLocalizedName().c_str());
        }
        // A server without property lists is never asked for one.
        if (ObjectPropertiesInUse()) {
            QueuePropertyRequest(serial);
        }
    }
    if (name.Length() == 0) {
        return {};
    }
    std::u16string text(name.c_str());
    return centre ? u"<CENTER>" + text + u"</CENTER>" : text;
}

void BuildPropertyBodyText(uint32_t serial, WideString& out, bool centre, bool omitPlaceholder) {
    out = u"";
    const PropertyList* list = FindPropertyList(serial);
    // The first entry is the title, so a body needs at least two.
    const bool hasBody = list != nullptr && list->entries.size() >= 2;
    // Returns before the centring tag is written, leaving out truly empty for callers that test
    // for it.
    if (!hasBody && omitPlaceholder) {
        return;
    }
    if (centre) {
        out += u"<CENTER>";
    }
    if (!hasBody) {
        out += u"No significant properties...";
    } else {
        const int32_t strength = ThePlayState().strength;
        for (size_t i = 1; i < list->entries.size(); ++i) {
            const PropertyEntry& entry = list->entries[i];
            WideString line;
            FormatEntry(line, entry.textId, ArgumentsOf(entry));
            line.CapitalizeWords();
            // With strength 60 a requirement of 80 is shown in red; a requirement equal to the
            // strength is met and stays plain.
            const bool tooWeak =
                entry.textId == StrengthRequirementTextId && WideStrToInt(entry.arguments.c_str()) > strength;
            // Index 1 is the first body line, so breaks fall only between lines.
            if (i > 1) {
                out += u"<BR>";
            }
            if (tooWeak) {
                out += u"<BASEFONT COLOR=#FF0000>";
            }
            out += line;
            if (tooWeak) {
                // Back to white, or the lines that follow would stay red.
                out += u"<BASEFONT COLOR=#FFFFFF>";
            }
        }
    }
    if (centre) {
        out += u"</CENTER>";
    }
}
