#pragma once

#include "net/packet_handler.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

class PacketReader;

// The report of a character transfer (packet 0xDB) that the program keeps in "translog.txt" in the
// install folder.
inline constexpr const char* TransferLogName = "translog.txt";
inline constexpr uint32_t TransferReportKind = 187;
// At most this many characters of one entry's arguments are kept.
inline constexpr size_t TransferArgumentCharacters = 512;
// A log that has grown past this is not appended to any more: the server cannot fill the disk.
inline constexpr uint64_t TransferLogSizeLimit = 16 * 1024 * 1024;

struct TransferLogReport {
    uint32_t transferId = 0;
    // The item lines as they are written, each line ending in "\n".
    std::string items;
};

// Reads the whole packet before anything is written: a report whose lengths do not fit the packet,
// or whose entries do not end where their item says, is malformed. Another kind leaves the report
// empty and is handled.
PacketStatus ReadTransferLogReport(PacketReader& packet, std::optional<TransferLogReport>& report);

// Appends the report with its header (the account, shard and character names, and the local time
// given) to the log; false, and a report, when the log cannot be written.
bool AppendTransferLog(const TransferLogReport& report, std::time_t now = std::time(nullptr));
