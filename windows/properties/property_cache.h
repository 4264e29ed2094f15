#pragma once

#include "core/wide_string.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class StaticObject;

// One line of an object's property list: a localised text id and its TAB-separated arguments.
struct PropertyEntry {
    uint32_t textId = 0;
    std::u16string arguments;
    // False when the server sent no argument text at all.
    bool hasArguments = false;
};

// The cached property list of one object.
struct PropertyList {
    static constexpr uint8_t Current = 0;
    static constexpr uint8_t Outdated = 4;

    std::vector<PropertyEntry> entries;
    int32_t revision = 0;
    // Outdated: an empty placeholder whose list must be fetched before it can be shown.
    uint8_t state = Current;
};

// Cached lists by serial, ordered by the serial read as signed; a list may be null.
using PropertyCache = std::map<int32_t, std::unique_ptr<PropertyList>>;
// Queued requests by serial (read as unsigned) to the tick at which each was sent, 0 while waiting.
using PropertyRequestQueue = std::map<uint32_t, uint32_t>;

// A request in flight is given up once more than this many milliseconds have passed since it went out.
inline constexpr uint32_t PropertyRequestTimeout = 1500;
inline constexpr int32_t MaxPropertyRequestsInFlight = 15;
inline constexpr size_t PropertyCachePurgeThreshold = 20000;
inline constexpr size_t PropertyCachePurgeCount = 2000;
// The first argument of this title is an amount; the other holds a strength requirement.
inline constexpr uint32_t AmountTitleTextId = 1050039;
inline constexpr uint32_t StrengthRequirementTextId = 1061170;

PropertyCache& ThePropertyCache();
PropertyRequestQueue& ThePropertyRequestQueue();
// The cached list of a serial, or null when none is cached.
const PropertyList* FindPropertyList(uint32_t serial);

// Whether an object gets a property list when it is clicked or hovered.
bool ObjectHasProperties(const StaticObject* object);
// True when a list is cached for the serial and it is an outdated placeholder.
bool IsPropertyListOutdated(uint32_t serial);
// Replaces whatever is cached for the serial by an empty outdated placeholder.
void DropPropertyList(uint32_t serial);
// Every queued request becomes an outdated placeholder and leaves the queue (entering the single
// click mode); the reverse queues every placeholder again.
void DeferQueuedPropertyRequests();
void RequeueOutdatedPropertyLists();
int GetPropertyCount(uint32_t serial);
// Removes up to count lists: those of vanished objects first, then of objects lying in the world,
// then any; the list of the object being dragged stays.
void PurgePropertyCache(size_t count);

// The HTML title (first entry) and body (the other entries) of the serial's list.
void BuildPropertyTitleText(uint32_t serial, WideString& out, bool centre, bool fullTitle);
void BuildPropertyBodyText(uint32_t serial, WideString& out, bool centre, bool omitPlaceholder);
