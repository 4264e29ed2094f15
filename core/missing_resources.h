#pragma once

#include <cstdint>
#include <string_view>

// What an installation can lack, each reported under its own name.
enum class ResourceKind : uint8_t {
    LandArt,
    StaticArt,
    GumpArt,
    Animation,
    Font,
    UnicodeFont,
    Hue,
    LocalisedString,
    Sound,
    Music,
    HelpTopic,
    Cursor,
};
inline constexpr int32_t ResourceKindCount = 12;

// The report of what an installation lacks, so that a run can check that it holds everything the
// program asks it for. Off until a kind is switched on; then the first miss of each kind and id is
// written to standard error as one line "missing resource: <kind> <id>". Loaders call it where they
// give up on something a window or the world was about to show, not where they merely ask whether a
// piece exists. Main thread only.
void ReportMissingResources(ResourceKind kind, bool on);
void ReportAllMissingResources(bool on);
bool IsReportingMissing(ResourceKind kind);

// Numbers are written in hexadecimal for pictures, hues and sounds (as their tables number them),
// in decimal for fonts, strings and help topics.
void NoteMissingResource(ResourceKind kind, int64_t id);
void NoteMissingResource(ResourceKind kind, std::string_view name);

const char* ResourceKindName(ResourceKind kind);
