#include "house/house_design_cache.h"

#include "core/atomic_file.h"
#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "core/report.h"
#include "house/house_design.h"
#include "house/house_text_lines.h"
#include "settings/option_values.h"
#include "settings/settings_paths.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace {

constexpr const char* CacheFileName = "Multicache.dat";
constexpr int64_t FileVersion = 5;
// Only the character's own eyes need to see where its houses stand.
constexpr FileKind CacheFile{HouseDesignCache::MaxFileBytes, true, true};

struct DesignList {
    std::list<std::unique_ptr<HouseDesign>> designs;
};

std::list<std::unique_ptr<HouseDesign>>& Designs() {
    return ContextObject<DesignList>().designs;
}

// The first design of the serial recorded where its house stands now.
std::list<std::unique_ptr<HouseDesign>>::iterator Locate(uint32_t houseSerial) {
    auto& designs = Designs();
    const DynamicObject* house = FindObjectBySerial(houseSerial);
    if (house == nullptr) {
        return designs.end();
    }
    return std::find_if(designs.begin(), designs.end(), [&](const std::unique_ptr<HouseDesign>& design) {
        return design->serial == houseSerial && design->x == house->x && design->y == house->y &&
               design->z == house->z;
    });
}

// Finds and uses a design: one more use, and to the front.
HouseDesign* Use(uint32_t houseSerial) {
    auto& designs = Designs();
    const auto found = Locate(houseSerial);
    if (found == designs.end()) {
        return nullptr;
    }
    HouseDesign& design = **found;
    if (design.useCount < HouseDesignCache::MaxUseCount) {
        ++design.useCount;
    }
    designs.splice(designs.begin(), designs, found);
    return &design;
}

int32_t SizeLimit() {
    return std::max(TheOptionValues().houseCacheSize, 1);
}

// " ver 5": the version, or nothing when the line is no version line.
std::optional<int64_t> VersionOf(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
        ++at;
    }
    if (line.substr(at, 3) != "ver") {
        return std::nullopt;
    }
    const std::vector<int64_t> number = ReadHouseTextNumbers<int64_t>(line.substr(at + 3), 1);
    if (number.empty()) {
        return std::nullopt;
    }
    return number.front();
}

// Reads the designs of the text in file order, at most `most` of them: the file holds the most
// recently used first, and what the cache cannot keep is never made. False when the text is damaged
// (a design larger than any the server can send) and nothing of it may be trusted.
bool ReadDesigns(std::string_view text, size_t most, std::vector<std::unique_ptr<HouseDesign>>& read) {
    // A header's missing trailing numbers keep the values of the one before.
    std::array<int64_t, 7> header{0, 0, 0, 0, 0, 0, 1};
    std::unique_ptr<HouseDesign> design;
    int64_t expected = 0;
    size_t at = 0;
    while (at < text.size() && read.size() < most) {
        const std::string_view line = TakeHouseTextLine(text, at);
        if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            continue;
        }
        if (const std::optional<int64_t> version = VersionOf(line)) {
            if (*version < FileVersion) {
                return true;
            }
            continue;
        }
        if (design == nullptr) {
            const std::vector<int64_t> numbers = ReadHouseTextNumbers<int64_t>(line, header.size());
            if (numbers.empty()) {
                continue;
            }
            std::copy(numbers.begin(), numbers.end(), header.begin());
            expected = header[2];
            if (expected <= 0) {
                continue;
            }
            if (expected > HouseDesignCache::MaxComponents) {
                return false;
            }
            design = std::make_unique<HouseDesign>(
                static_cast<uint32_t>(header[0]), static_cast<uint32_t>(header[1]),
                static_cast<size_t>(expected), static_cast<int16_t>(header[3]),
                static_cast<int16_t>(header[4]), static_cast<int16_t>(header[5]));
            design->useCount = static_cast<int32_t>(header[6]);
            continue;
        }
        const std::vector<int64_t> numbers = ReadHouseTextNumbers<int64_t>(line, 5);
        if (numbers.empty()) {
            continue;
        }
        std::array<int64_t, 5> values{};
        std::copy(numbers.begin(), numbers.end(), values.begin());
        design->Append({static_cast<uint16_t>(values[0]), static_cast<uint16_t>(values[1]),
                        static_cast<int16_t>(values[2]), static_cast<int16_t>(values[3]),
                        static_cast<int16_t>(values[4])});
        if (static_cast<int64_t>(design->components.size()) == expected) {
            read.push_back(std::move(design));
            header = {0, 0, 0, 0, 0, 0, 1};
        }
    }
    // A design cut off by the end of the file is dropped.
    return true;
}

std::optional<std::string> CacheFilePath() {
    // The cache belongs to this character alone, never to the server-kept common folder.
    return PerCharacterFileName(CacheFileName, false);
}

} // namespace

void HouseDesignCache::ApplySizeLimit() {
    int32_t& limit = TheOptionValues().houseCacheSize;
    limit = std::max(limit, 1);
    while (static_cast<int64_t>(::Designs().size()) > limit) {
        EvictOne();
    }
}

std::optional<HouseDesignCache::Entry> HouseDesignCache::Find(uint32_t houseSerial) {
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
    const size_t protectedCount = std::max<size_t>(static_cast<size_t>(SizeLimit() * 0.1), 1);
    if (designs.size() <= protectedCount) {
        designs.pop_back();
        return;
    }
    auto victim = std::next(designs.begin(), static_cast<ptrdiff_t>(protectedCount));
    for (auto it = victim; it != designs.end(); ++it) {
        if ((*it)->useCount <= (*victim)->useCount) {
            victim = it;
        }
    }
    designs.erase(victim);
}

void HouseDesignCache::Add(std::unique_ptr<HouseDesign> design, int32_t atFront) {
    if (design == nullptr) {
        return;
    }
    if (atFront != 0) {
        ::Designs().push_front(std::move(design));
    } else {
        ::Designs().push_back(std::move(design));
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

std::string HouseDesignCache::SaveText() {
    std::string text = " ver " + std::to_string(FileVersion) + "\n";
    // A file past the limit would be refused whole at the next start: the designs used longest ago
    // are left out instead.
    bool full = false;
    std::string entry;
    for (const auto& design : ::Designs()) {
        --design->useCount;
        if (full) {
            continue;
        }
        entry = std::to_string(static_cast<int32_t>(design->serial)) + "\t" +
                std::to_string(design->revision) + "\t" + std::to_string(design->components.size()) + "\t" +
                std::to_string(design->x) + "\t" + std::to_string(design->y) + "\t" +
                std::to_string(design->z) + "\t" + std::to_string(design->useCount) + "\n";
        for (const HouseDesignComponent& component : design->components) {
            entry += std::to_string(component.graphic) + "\t" + std::to_string(component.hue) + "\t" +
                     std::to_string(component.x) + "\t" + std::to_string(component.y) + "\t" +
                     std::to_string(component.z) + "\n";
        }
        full = text.size() + entry.size() > MaxFileBytes;
        if (!full) {
            text += entry;
        }
    }
    return text;
}

void HouseDesignCache::LoadText(std::string_view text) {
    Clear();
    std::vector<std::unique_ptr<HouseDesign>> read;
    if (!ReadDesigns(text, static_cast<size_t>(SizeLimit()), read)) {
        ReportError("The saved house designs are damaged and were dropped.\n");
        return;
    }
    for (auto& design : read) {
        Add(std::move(design), 0);
    }
}

void HouseDesignCache::Load() {
    Clear();
    const std::optional<std::string> name = CacheFilePath();
    if (!name) {
        return;
    }
    if (const std::optional<std::string> path = FindSettingsFile(*name)) {
        if (const std::optional<std::string> text = ReadWholeFile(*path, CacheFile)) {
            LoadText(*text);
        }
    }
}

void HouseDesignCache::Save() {
    const std::optional<std::string> name = CacheFilePath();
    if (!name) {
        return;
    }
    const std::string path = SettingsWritePath(*name);
    if (!path.empty()) {
        WriteFileAtomically(path, SaveText(), CacheFile);
    }
}

const std::list<std::unique_ptr<HouseDesign>>& HouseDesignCache::Designs() {
    return ::Designs();
}

void HouseDesignCache::Clear() {
    ::Designs().clear();
}
