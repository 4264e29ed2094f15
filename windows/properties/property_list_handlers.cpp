/*
 * Decodes the two property packets and passes their contents to the property cache functions. A
 * list packet is read whole into a local vector before the cache is touched, so a malformed one
 * leaves the cached list as it was. Its entries then go in through ClearPropertyList,
 * AddPropertyEntry and FinishPropertyList, in that order. A revision packet carries no entries and
 * leaves the decision to ApplyPropertyRevision.
 */
#include "windows/properties/property_list_handlers.h"

#include "core/little_endian.h"
#include "core/wide_string.h"
#include "core/wide_text.h"
#include "net/diagnostics.h"
#include "net/packet_fields.h"
#include "resources/cliloc.h"
#include "settings/preferences.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_revision.h"
#include "world/play_state.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint16_t HighestPropertyKind = 1;
constexpr size_t PropertyArgumentCharacters = 511;

struct PropertyEntry {
    uint32_t textId = 0;
    std::u16string arguments;
};

// Arguments lie in the packet as little-endian UTF-16; at most 511 characters are kept.
std::u16string PropertyArguments(std::span<const uint8_t> bytes) {
    std::u16string text;
    // The division drops an odd last byte: 7 bytes give 3 characters.
    const size_t kept = std::min(bytes.size() / 2, PropertyArgumentCharacters);
    for (size_t i = 0; i < kept; ++i) {
        text.push_back(static_cast<char16_t>(ReadU16Le(bytes.data() + 2 * i)));
    }
    return text;
}

// The entries up to a text id of 0, or to a clean end of the packet; a cut entry spoils the list.
bool ReadPropertyEntries(PacketReader& packet, std::vector<PropertyEntry>& entries) {
    while (packet.Remaining() > 0) {
        const uint32_t textId = packet.ReadUInt32();
        if (textId == 0) {
            break;
        }
        // The length counts bytes, not characters, so 6 announces three UTF-16 units.
        const uint16_t length = packet.ReadUInt16();
        const std::span<const uint8_t> arguments = packet.ReadBytes(length);
        if (packet.IsBad()) {
            return false;
        }
        entries.push_back({textId, PropertyArguments(arguments)});
    }
    // The break on a text id of 0 also ends here, so the reader's state still decides whether the
    // list counts as complete.
    return !packet.IsBad();
}

// A debugging aid: the entry as the property window would word it, as a system line.
void ShowPropertyLine(const PropertyEntry& entry) {
    WideString text;
    GetCliloc(text, static_cast<int32_t>(entry.textId), 0);
    FormatCliloc(text, entry.arguments.c_str(), static_cast<int32_t>(entry.textId), false);
    // A string view must not be built from a null pointer, so null text is shown as an empty line.
    ShowDiagnosticLine(
        NarrowedText(text.c_str() != nullptr ? std::u16string_view(text.c_str()) : u"").c_str());
}

} // namespace

PacketStatus HandlePropertyListPacket(PacketReader& packet) {
    const uint16_t kind = packet.ReadUInt16();
    const uint32_t serial = packet.ReadUInt32();
    packet.ReadByte();
    packet.ReadByte();
    const uint32_t revision = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // A kind of 2 or more is skipped but reported as handled, because the packet itself is not
    // broken.
    if (kind > HighestPropertyKind) {
        return PacketStatus::Handled;
    }
    std::vector<PropertyEntry> entries;
    if (!ReadPropertyEntries(packet, entries)) {
        return PacketStatus::Malformed;
    }
    // Clearing waits until parsing has succeeded; a valid packet without entries still replaces
    // the old list.
    ClearPropertyList(serial);
    const bool showLines = ThePreferenceState().runtimeDebugMessages;
    for (const PropertyEntry& entry : entries) {
        if (showLines) {
            ShowPropertyLine(entry);
        }
        AddPropertyEntry(serial, revision, entry.textId, entry.arguments.c_str());
    }
    FinishPropertyList(serial);
    return PacketStatus::Handled;
}

PacketStatus HandlePropertyRevisionPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t revision = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Set for each well-formed revision packet, even when the revision turns out not to be newer.
    ThePlayState().PropertyBatchRequests = true;
    ApplyPropertyRevision(serial, revision);
    return PacketStatus::Handled;
}
