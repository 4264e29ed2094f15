/*
 * Turns a tip packet into rows for the tips window and records its number. The kind byte decides
 * the path: 0 is a tip, which opens a window and is remembered; 1 opens no window and only stores
 * its number; other kinds open a notice and store nothing. The fields are read completely before
 * anything is changed, so a malformed packet has no effect.
 */
#include "windows/help/tip_handlers.h"

#include "core/ticks.h"
#include "display/display_geometry.h"
#include "net/packet_fields.h"
#include "resources/ascii_font.h"
#include "settings/paced_preferences.h"
#include "settings/preferences.h"
#include "ui/desktop_layout.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t TipFont = 6;
constexpr int32_t TipWidth = 214;
constexpr size_t TipRows = 100;
constexpr size_t TipRowLength = 80;

// Rows of 80 bytes that fit 214 pixels of the tip font; carriage returns end lines.
std::vector<std::string> WrapTipText(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::vector<std::string> rows;
    size_t start = 0;
    // The bound includes the text's size, so empty text gives one empty row and "A\r" gives "A"
    // and an empty row. Both loops check the row limit, and text past 100 rows is dropped.
    while (start <= text.size() && rows.size() < TipRows) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string paragraph = text.substr(start, end - start);
        size_t at = 0;
        // The body runs at least once, so an empty paragraph still becomes a row and blank lines
        // survive.
        do {
            const std::string rest = paragraph.substr(at);
            const int32_t lastInLine = AsciiFont::FindLineBreak(TipFont, rest.c_str(), TipWidth);
            // The break is the index of the last byte in the row, so 20 means 21 bytes; a negative
            // value takes the whole rest. Either way a nonempty rest moves forward and the loop
            // ends.
            const size_t length = lastInLine < 0 ? rest.size() : static_cast<size_t>(lastInLine) + 1;
            rows.push_back(CutText(rest.substr(0, length), TipRowLength - 1));
            at += length;
            // One space at the break is swallowed so that the next row does not start with it.
            if (at < paragraph.size() && paragraph[at] == ' ') {
                ++at;
            }
        } while (at < paragraph.size() && rows.size() < TipRows);
        start = end + 1;
    }
    return rows;
}

} // namespace

PacketStatus HandleTipPacket(PacketReader& packet) {
    const uint8_t kind = packet.ReadByte();
    const uint32_t number = packet.ReadUInt32();
    const std::string text = ReadWordCountedText(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (kind != 1) {
        const std::vector<std::string> rows = WrapTipText(text);
        // Both sides of the game area must reach their limit: 800 by 600 qualifies, 800 by 599
        // does not.
        const bool outside = IsNewPlayerDesktop() && TheDisplayGeometry().GameAreaSize.width >= 800 &&
                             TheDisplayGeometry().GameAreaSize.height >= 600;
        if (outside) {
            OpenTipsWindow(450, 500, rows, kind == 0, true);
        } else {
            OpenTipsWindow(200, 100, rows, kind == 0, false);
        }
    }
    if (kind == 0) {
        // The tips window's arrows ask for the tips next to this one.
        ThePreferenceState().lastTip = static_cast<int32_t>(number);
    }
    if (kind <= 1) {
        const std::string value = std::to_string(static_cast<int32_t>(number));
        // Kind 0 stores its number as the last tip and kind 1 as CurrentVer. The number is written
        // as signed, so 4294967295 becomes "-1".
        PacedPreferences::Write(kind == 0 ? PreferenceKey::LastTip : PreferenceKey::CurrentVer, value,
                                CurrentTick());
    }
    return PacketStatus::Handled;
}
