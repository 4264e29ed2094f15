/*
 * Keeps house designs in one list shared through State, with each used design moved to the front,
 * and carries that list to and from the character's file. A load builds designs from headers alone
 * and keeps the file open; Use reads the pieces when a design is first needed. Find, ApplyToObject
 * and the two component edits go through Use, so each of them can also drop a design whose pieces
 * fail to read. Saving writes front first and loading appends in the same order, so the ranking
 * survives a restart.
 */
#include "house/house_design_cache.h"

#include "core/atomic_file.h"
#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "core/report.h"
#include "house/house_design.h"
#include "house/saved_house_designs.h"
#include "settings/option_values.h"
#include "settings/settings_paths.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <algorithm>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* CacheFileName = "Multicache.dat";
// Only the character's own eyes need to see where its houses stand.
constexpr FileKind CacheFile{HouseDesignCache::MaxFileBytes, true, true};

// The design is never null in the list: Add refuses null and LoadFrom builds one for each header.
// Locate relies on that.
struct HeldDesign {
    // A design still in the saved file holds its header only, without pieces.
    std::unique_ptr<HouseDesign> design;
    // Where its pieces lie in the saved file, until they are first needed.
    std::optional<SavedDesignBody> waiting;
};

struct DesignList {
    std::list<HeldDesign> designs;
    // The file the waiting designs are read from.
    std::unique_ptr<SavedDesignBytes> saved;
};

DesignList& State() {
    return ContextObject<DesignList>();
}

std::list<HeldDesign>& Designs() {
    return State().designs;
}

// The first design of the serial recorded where its house stands now.
std::list<HeldDesign>::iterator Locate(uint32_t houseSerial) {
    auto& designs = Designs();
    const DynamicObject* house = FindObjectBySerial(houseSerial);
    // Without the house object there is no position to compare, so its designs stay in the list
    // but are not found.
    if (house == nullptr) {
        return designs.end();
    }
    return std::find_if(designs.begin(), designs.end(), [&](const HeldDesign& held) {
        const HouseDesign& design = *held.design;
        return design.serial == houseSerial && design.x == house->x && design.y == house->y &&
               design.z == house->z;
    });
}

// The bytes of a waiting design's piece lines; false when the file no longer holds them.
bool ReadWaitingBody(const SavedDesignBody& body, std::string& bytes) {
    const std::unique_ptr<SavedDesignBytes>& saved = State().saved;
    // The offset is checked first so that the subtraction cannot go below zero. With a size of 100
    // and an offset of 90, a length of 20 fails against the remaining 10.
    if (saved == nullptr || body.offset > saved->Size() || body.length > saved->Size() - body.offset) {
        return false;
    }
    bytes.resize(static_cast<size_t>(body.length));
    return saved->Read(body.offset, bytes);
}

void ReportDroppedDesign() {
    ReportError("A saved house design could not be read back and was dropped.\n");
}

// Reads the pieces of a design that still waits in the file; false when what the file holds there
// now is no longer what the load found.
bool ReadPieces(HeldDesign& held) {
    if (!held.waiting) {
        return true;
    }
    const SavedDesignBody body = *held.waiting;
    const HouseDesign& header = *held.design;
    // A new design is built because the waiting one was made with room for 0 pieces. The held
    // entry changes only once everything is read; after a failure the caller has to drop it, as
    // Use does.
    auto design = std::make_unique<HouseDesign>(header.serial, header.revision, body.pieceCount, header.x,
                                                header.y, header.z);
    design->useCount = header.useCount;
    std::string bytes;
    if (!ReadWaitingBody(body, bytes) || !ReadSavedDesignPieces(bytes, *design)) {
        ReportDroppedDesign();
        return false;
    }
    held.design = std::move(design);
    held.waiting.reset();
    return true;
}

// Finds and uses a design, its pieces read: one more use, and to the front.
HouseDesign* Use(uint32_t houseSerial) {
    auto& designs = Designs();
    const auto found = Locate(houseSerial);
    if (found == designs.end()) {
        return nullptr;
    }
    if (!ReadPieces(*found)) {
        designs.erase(found);
        return nullptr;
    }
    HouseDesign& design = *found->design;
    if (design.useCount < HouseDesignCache::MaxUseCount) {
        ++design.useCount;
    }
    // Moving the list node leaves the design where it is in memory, so the pointer returned below
    // stays good until the design is evicted, removed or cleared.
    designs.splice(designs.begin(), designs, found);
    return &design;
}

int32_t SizeLimit() {
    return std::max(TheOptionValues().houseCacheSize, 1);
}

// The count is passed in because a waiting design has no components to count. The serial goes out
// as a signed number: 0x80000001 is written as -2147483647.
std::string HeaderLine(const HouseDesign& design, size_t pieceCount) {
    return std::to_string(static_cast<int32_t>(design.serial)) + "\t" + std::to_string(design.revision) +
           "\t" + std::to_string(pieceCount) + "\t" + std::to_string(design.x) + "\t" +
           std::to_string(design.y) + "\t" + std::to_string(design.z) + "\t" +
           std::to_string(design.useCount) + "\n";
}

void AppendPieceLines(const HouseDesign& design, std::string& text) {
    for (const HouseDesignComponent& component : design.components) {
        text += std::to_string(component.graphic) + "\t" + std::to_string(component.hue) + "\t" +
                std::to_string(component.x) + "\t" + std::to_string(component.y) + "\t" +
                std::to_string(component.z) + "\n";
    }
}

// A waiting design's piece lines go back as they were, once checked to still be that design's.
bool AppendWaitingPieceLines(const SavedDesignBody& body, std::string& bytes, std::string& text) {
    if (!ReadWaitingBody(body, bytes) || !HoldsSavedDesignPieces(bytes, body.pieceCount)) {
        return false;
    }
    text += bytes;
    // A body at the end of the file may lack its line break, and the next header would then run
    // into it.
    if (text.back() != '\n') {
        text += '\n';
    }
    return true;
}

// Takes the designs the bytes hold in their order, their pieces left waiting there.
void LoadFrom(std::unique_ptr<SavedDesignBytes> saved) {
    // Cleared before reading, so a damaged file leaves an empty cache.
    HouseDesignCache::Clear();
    const std::optional<std::vector<SavedDesignHeader>> index =
        ReadSavedDesignIndex(*saved, static_cast<size_t>(SizeLimit()), HouseDesignCache::MaxComponents);
    if (!index) {
        ReportError("The saved house designs are damaged and were dropped.\n");
        return;
    }
    for (const SavedDesignHeader& header : *index) {
        auto design =
            std::make_unique<HouseDesign>(header.serial, header.revision, 0, header.x, header.y, header.z);
        design->useCount = header.useCount;
        Designs().push_back({std::move(design), header.body});
    }
    State().saved = std::move(saved);
}

std::optional<std::string> CacheFilePath() {
    // The cache belongs to this character alone, never to the server-kept common folder.
    return PerCharacterFileName(CacheFileName, false);
}

} // namespace

void HouseDesignCache::ApplySizeLimit() {
    int32_t& limit = TheOptionValues().houseCacheSize;
    limit = std::max(limit, 1);
    // The leading :: picks the list itself; the plain name would mean the member Designs, which
    // returns a vector of pointers.
    while (static_cast<int64_t>(::Designs().size()) > limit) {
        EvictOne();
    }
}

std::optional<HouseDesignCache::Entry> HouseDesignCache::Find(uint32_t houseSerial) {
    // Use reads the pieces too, so a revision is given only for a design that can be applied
    // afterwards.
    const HouseDesign* design = Use(houseSerial);
    if (design == nullptr) {
        return std::nullopt;
    }
    return Entry{design->serial, design->revision};
}

void HouseDesignCache::Remove(uint32_t houseSerial) {
    const auto found = Locate(houseSerial);
    if (found != ::Designs().end()) {
        ::Designs().erase(found);
    }
}

void HouseDesignCache::EvictOne() {
    auto& designs = ::Designs();
    if (designs.empty()) {
        return;
    }
    // A tenth of the limit, at least 1: a limit of 200 shields the first 20 designs, a limit of 5
    // shields 1.
    const size_t protectedCount = std::max<size_t>(static_cast<size_t>(SizeLimit() * 0.1), 1);
    if (designs.size() <= protectedCount) {
        designs.pop_back();
        return;
    }
    auto victim = std::next(designs.begin(), static_cast<ptrdiff_t>(protectedCount));
    for (auto it = victim; it != designs.end(); ++it) {
        // Equal counts move the choice further back: with counts 3, 1, 1 after the shielded
        // designs, the last one goes.
        if (it->design->useCount <= victim->design->useCount) {
            victim = it;
        }
    }
    designs.erase(victim);
}

// Does not look for a design already held for the house; Locate takes the first match, so one
// added at the front hides an older one. On a full cache a design added at the back with use count
// 1 is evicted at once unless an unshielded one has a lower count.
void HouseDesignCache::Add(std::unique_ptr<HouseDesign> design, int32_t atFront) {
    if (design == nullptr) {
        return;
    }
    if (atFront != 0) {
        ::Designs().push_front({std::move(design), std::nullopt});
    } else {
        ::Designs().push_back({std::move(design), std::nullopt});
    }
    ApplySizeLimit();
}

void HouseDesignCache::ApplyToObject(uint32_t houseSerial) {
    DynamicObject* house = FindObjectBySerial(houseSerial);
    if (house == nullptr) {
        return;
    }
    if (const HouseDesign* design = Use(houseSerial)) {
        house->ApplyDesignComponents(design->components);
    }
}

void HouseDesignCache::AddComponent(uint32_t houseSerial, const HouseDesignComponent& component) {
    if (HouseDesign* design = Use(houseSerial)) {
        ++design->revision;
        design->components.push_back(component);
    }
}

// Takes away the first piece equal in all five fields, so of two identical pieces one stays.
// Without a match the revision is left alone, though the call still counts as a use.
void HouseDesignCache::RemoveComponent(uint32_t houseSerial, const HouseDesignComponent& component) {
    HouseDesign* design = Use(houseSerial);
    if (design == nullptr) {
        return;
    }
    auto& components = design->components;
    const auto found =
        std::find_if(components.begin(), components.end(), [&](const HouseDesignComponent& held) {
            return held.graphic == component.graphic && held.hue == component.hue && held.x == component.x &&
                   held.y == component.y && held.z == component.z;
        });
    if (found != components.end()) {
        ++design->revision;
        components.erase(found);
    }
}

// Use counts drop before the header is written, so the file holds the lowered value, and they drop
// even for designs that no longer fit. Those left out of the text stay in memory.
std::string HouseDesignCache::SaveText() {
    std::string text = " ver " + std::to_string(SavedDesignFileVersion) + "\n";
    // A file past the limit would be refused whole at the next start: the designs used longest ago
    // are left out instead.
    bool full = false;
    std::string waitingBytes;
    auto& designs = ::Designs();
    for (auto held = designs.begin(); held != designs.end();) {
        HouseDesign& design = *held->design;
        --design.useCount;
        if (full) {
            ++held;
            continue;
        }
        const size_t entryStart = text.size();
        if (held->waiting) {
            text += HeaderLine(design, held->waiting->pieceCount);
            if (!AppendWaitingPieceLines(*held->waiting, waitingBytes, text)) {
                ReportDroppedDesign();
                text.resize(entryStart);
                held = designs.erase(held);
                continue;
            }
        } else {
            text += HeaderLine(design, design.components.size());
            AppendPieceLines(design, text);
        }
        // An entry that crosses 64 MiB is cut off whole, and nothing after it is written, even if
        // it would be small enough to fit.
        full = text.size() > MaxFileBytes;
        if (full) {
            text.resize(entryStart);
        }
        ++held;
    }
    return text;
}

void HouseDesignCache::LoadText(std::string_view text) {
    // Copied because the waiting designs read from these bytes later, when the caller's view may
    // be gone.
    LoadFrom(std::make_unique<SavedDesignBytes>(std::string(text)));
}

void HouseDesignCache::Load() {
    // Cleared first, so that designs of an earlier load do not stay when there is no file or it is
    // refused.
    Clear();
    const std::optional<std::string> name = CacheFilePath();
    if (!name) {
        return;
    }
    if (const std::optional<std::string> path = FindSettingsFile(*name)) {
        platform::OutsideFile file = platform::OutsideFile::Open(*path, ReadRulesFor(CacheFile));
        if (!file.IsOpen()) {
            ReportRefusedFile(*path, file.Refusal());
            return;
        }
        LoadFrom(std::make_unique<SavedDesignBytes>(std::move(file)));
    }
}

void HouseDesignCache::Save() {
    const std::optional<std::string> name = CacheFilePath();
    if (!name) {
        return;
    }
    const std::string path = SettingsWritePath(*name);
    if (!path.empty()) {
        // SaveText runs only with a path to write to, because each call lowers the use counts and
        // may drop waiting designs.
        WriteFileAtomically(path, SaveText(), CacheFile);
    }
}

// The pointers are borrowed. Besides removal, the first use of a waiting design ends its pointer
// too, because ReadPieces puts a new HouseDesign in its place.
std::vector<const HouseDesign*> HouseDesignCache::Designs() {
    std::vector<const HouseDesign*> designs;
    for (const HeldDesign& held : ::Designs()) {
        designs.push_back(held.design.get());
    }
    return designs;
}

size_t HouseDesignCache::WaitingCount() {
    return static_cast<size_t>(
        std::count_if(::Designs().begin(), ::Designs().end(),
                      [](const HeldDesign& held) { return held.waiting.has_value(); }));
}

void HouseDesignCache::Clear() {
    ::Designs().clear();
    State().saved.reset();
}
