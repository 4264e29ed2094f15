/*
 * Turns a transfer report packet into log text and appends that text to a file on disk.
 * ReadTransferLogReport checks the lengths and collects the item lines in a local report, which
 * reaches the caller only once the whole packet has parsed; AppendTransferLog then puts a header
 * before those lines and writes everything in one call. Items nest inside the report and entries
 * inside items, so the item reader returns how many bytes it used and the outer loop moves on by
 * that. The transfer id, item serials and item lengths are little-endian, while the other integers
 * are read in the packet reader's own order.
 */
#include "handlers/transfer_log.h"

#include "core/little_endian.h"
#include "core/report.h"
#include "core/wide_string.h"
#include "core/wide_text.h"
#include "net/account_session.h"
#include "net/packet_fields.h"
#include "platform/outside_file.h"
#include "resources/cliloc.h"
#include "resources/data_file_paths.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

namespace {

// Offsets inside the report count from the kind, which lies after the id and the length field.
constexpr uint32_t ReportHeaderBytes = 16;
// An item's serial and length, four bytes each. The kind and total fields have the same size
// together, so ReadTransferLogReport uses this value for them as well.
constexpr uint32_t ItemHeaderBytes = 8;
constexpr uint32_t EntryTextIdBytes = 4;
// The text id's four bytes and the two of the argument length.
constexpr uint32_t EntryHeaderBytes = 6;
constexpr size_t RuleWidth = 80;

// An empty span gives 0 instead of a read through its pointer, so the result alone cannot tell a
// real zero from missing bytes.
uint32_t ReadLittleEndian32(PacketReader& packet) {
    const std::span<const uint8_t> bytes = packet.ReadBytes(4);
    return bytes.empty() ? 0 : ReadU32Le(bytes.data());
}

// The text of the id filled with the arguments (UTF-16, little-endian in the packet).
std::string EntryLine(uint32_t textId, std::span<const uint8_t> arguments) {
    std::u16string units;
    // Only whole UTF-16 units count: an odd last byte is dropped, and 1100 bytes give 550 units,
    // of which 512 are kept.
    const size_t kept = std::min(arguments.size() / 2, TransferArgumentCharacters);
    for (size_t i = 0; i < kept; ++i) {
        units.push_back(static_cast<char16_t>(ReadU16Le(arguments.data() + 2 * i)));
    }
    WideString text;
    GetCliloc(text, static_cast<int32_t>(textId), 0);
    FormatCliloc(text, units.c_str(), static_cast<int32_t>(textId), false);
    return NarrowedText(text.c_str() != nullptr ? std::u16string_view(text.c_str()) : std::u16string_view()) +
           "\n";
}

// One item's entries, within the item's own bytes; nothing when an entry does not end inside them.
std::optional<uint32_t> ReadItemEntries(PacketReader& packet, uint32_t itemBytes, std::string& lines) {
    // An item of 14 bytes may hold one entry with 4 argument bytes and a closing zero id: used
    // goes from 0 to 6 + 4 = 10, then the zero id returns 10 + 4 = 14.
    uint32_t used = 0;
    while (used < itemBytes) {
        if (itemBytes - used < EntryTextIdBytes) {
            return std::nullopt;
        }
        const uint32_t textId = packet.ReadUInt32();
        // A zero id in the item's last four bytes closes it and has no length field; reading one
        // would take bytes that belong to the next item.
        if (textId == 0 && used + EntryTextIdBytes >= itemBytes) {
            return used + EntryTextIdBytes;
        }
        if (itemBytes - used < EntryHeaderBytes) {
            return std::nullopt;
        }
        const uint16_t length = packet.ReadUInt16();
        // With more bytes after it, a zero id is an entry of its own that adds a fixed line and
        // needs no text lookup.
        if (textId == 0) {
            lines += "Transfer Crate\n";
            used += EntryHeaderBytes;
            continue;
        }
        // The subtraction cannot wrap, since the check above has shown that the six header bytes
        // fit.
        if (itemBytes - used - EntryHeaderBytes < length) {
            return std::nullopt;
        }
        lines += EntryLine(textId, packet.ReadBytes(length));
        used += EntryHeaderBytes + length;
    }
    return used;
}

std::string Rule() {
    return std::string(RuleWidth, '-') + "\n";
}

// The form of asctime, line break included.
std::string LocalTimeText(std::time_t now) {
    // localtime returns a pointer to storage that later calls may overwrite, so the value is
    // copied; when it returns null, the zeroed fields are formatted instead.
    std::tm local{};
    if (const std::tm* converted = std::localtime(&now)) {
        local = *converted;
    }
    char text[64];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
    return text;
}

// The log is a Windows text file: every line ends in CR LF.
std::string WithWindowsLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// unique_ptr does not call its deleter for a null pointer, so fclose gets open streams only.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

// The caller's report is emptied first and filled in the last step, so an early return leaves it
// without a value.
PacketStatus ReadTransferLogReport(PacketReader& packet, std::optional<TransferLogReport>& report) {
    report.reset();
    const uint32_t kind = packet.ReadUInt32();
    const uint32_t total = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (kind != TransferReportKind) {
        return PacketStatus::Handled;
    }
    // The total counts from the kind: 8 bytes are behind, the rest must lie in the packet.
    if (total < ReportHeaderBytes || total - ItemHeaderBytes > packet.Remaining()) {
        return PacketStatus::Malformed;
    }
    TransferLogReport read;
    read.transferId = ReadLittleEndian32(packet);
    ReadLittleEndian32(packet);
    ReadLittleEndian32(packet);
    uint32_t position = ReportHeaderBytes;
    while (position < total) {
        if (total - position < ItemHeaderBytes) {
            return PacketStatus::Malformed;
        }
        const uint32_t serial = ReadLittleEndian32(packet);
        const uint32_t itemBytes = ReadLittleEndian32(packet);
        position += ItemHeaderBytes;
        // Comparing with what is left, rather than adding to position, keeps a huge length from
        // overflowing past the check.
        if (itemBytes > total - position) {
            return PacketStatus::Malformed;
        }
        read.items += "Item " + std::to_string(serial) + " - ";
        const std::optional<uint32_t> used = ReadItemEntries(packet, itemBytes, read.items);
        // ReadItemEntries measures against the item's stated length only; whether the packet
        // really held those bytes shows in IsBad.
        if (!used || packet.IsBad()) {
            return PacketStatus::Malformed;
        }
        read.items += "\n";
        position += *used;
    }
    report = std::move(read);
    return PacketStatus::Handled;
}

bool AppendTransferLog(const TransferLogReport& report, std::time_t now) {
    const std::string path = InstallFilePath(TransferLogName);
    platform::OutsideFile opened = platform::OutsideFile::Open(path, {.sizeLimit = TransferLogSizeLimit,
                                                                      .access = platform::FileAccess::Append,
                                                                      .followLinks = false,
                                                                      .userOnly = true});
    // The pointer owns the stream and closes it on every return below. Binary mode matters: on
    // Windows a text stream would add a second CR to the ones WithWindowsLineEnds puts in.
    std::unique_ptr<std::FILE, FileCloser> file(opened.IsOpen() ? opened.ReleaseToStream("ab") : nullptr);
    if (!file) {
        ReportError("The transfer log \"%s\" cannot be written (%s); the transfer report is not kept.\n",
                    path.c_str(), platform::DescribeRefusal(opened.Refusal()));
        return false;
    }
    std::string text = Rule();
    text += "Date: " + LocalTimeText(now);
    text += std::string("Account: ") + TheAccountSession().AccountName + "\n";
    text += std::string("Server: ") + TheAccountSession().ShardName + "\n";
    text += std::string("Character: ") + TheAccountSession().CharacterName + "\n";
    text += "Transfer ID: " + std::to_string(report.transferId) + "\n";
    text += Rule() + "\n";
    text += report.items;
    text += "\n\n";
    const std::string written = WithWindowsLineEnds(text);
    if (std::fwrite(written.data(), 1, written.size(), file.get()) != written.size()) {
        ReportError("The transfer log \"%s\" could not be written whole.\n", path.c_str());
        return false;
    }
    return true;
}
