/*
 * Keeps a per-kind switch and a set of the kind and name pairs already written, both in one
 * context object, and prints each missing resource once to standard error. A numeric id is first
 * turned into text and then takes the same path as a name, so both forms share one duplicate
 * check.
 */
#include "core/missing_resources.h"

#include "core/hook_tables.h"

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace {

struct MissingResourceReport {
    std::array<bool, ResourceKindCount> on{};
    std::set<std::pair<ResourceKind, std::string>> reported;
};

MissingResourceReport& Report() {
    return ContextObject<MissingResourceReport>();
}

// Kinds not listed here, cursors among them, fall to hexadecimal; a new kind does too unless it is
// added.
bool NumberedInHex(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Font:
    case ResourceKind::UnicodeFont:
    case ResourceKind::LocalisedString:
    case ResourceKind::Music:
    case ResourceKind::HelpTopic:
        return false;
    default:
        return true;
    }
}

} // namespace

void ReportMissingResources(ResourceKind kind, bool on) {
    Report().on[static_cast<size_t>(kind)] = on;
}

void ReportAllMissingResources(bool on) {
    Report().on.fill(on);
}

bool IsReportingMissing(ResourceKind kind) {
    return Report().on[static_cast<size_t>(kind)];
}

void NoteMissingResource(ResourceKind kind, int64_t id) {
    // The name overload tests the switch again; testing here spares the formatting while the kind
    // is off.
    if (!IsReportingMissing(kind)) {
        return;
    }
    char text[32];
    // A negative id goes to the decimal branch, since the unsigned cast would print -1 as sixteen
    // F digits. Id 42 of a hexadecimal kind becomes "0x002A".
    if (NumberedInHex(kind) && id >= 0) {
        std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(id));
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(id));
    }
    NoteMissingResource(kind, text);
}

void NoteMissingResource(ResourceKind kind, std::string_view name) {
    MissingResourceReport& report = Report();
    // The switch is tested before the insertion, so a miss while the kind is off is not remembered
    // and can still be written later. Switching a kind off and on does not clear the set.
    if (!report.on[static_cast<size_t>(kind)] || !report.reported.emplace(kind, std::string(name)).second) {
        return;
    }
    // The view need not end in a terminator, so its length is passed as the precision.
    std::fprintf(stderr, "missing resource: %s %.*s\n", ResourceKindName(kind), static_cast<int>(name.size()),
                 name.data());
    std::fflush(stderr);
}

const char* ResourceKindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::LandArt:
        return "land art";
    case ResourceKind::StaticArt:
        return "static art";
    case ResourceKind::GumpArt:
        return "gump art";
    case ResourceKind::Animation:
        return "animation";
    case ResourceKind::Font:
        return "font";
    case ResourceKind::UnicodeFont:
        return "unicode font";
    case ResourceKind::Hue:
        return "hue";
    case ResourceKind::LocalisedString:
        return "localised string";
    case ResourceKind::Sound:
        return "sound";
    case ResourceKind::Music:
        return "music";
    case ResourceKind::HelpTopic:
        return "help topic";
    case ResourceKind::Cursor:
        return "cursor";
    }
    return "resource";
}
