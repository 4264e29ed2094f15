#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The messaging service's line protocol, both directions, as pure functions of text and bytes. A
// line on the wire is UTF-16 units, low byte first, ended by one NUL unit.

// Kinds of outgoing command lines (the argument each one takes is in FormatGmsCommand).
enum GmsCommandKind : int {
    GmsEchoCommand = 0, // any kind outside 1..15 composes the same "ECHO: " line
    GmsGetPage = 1,
    GmsRequestAddresses = 2,
    GmsEditAddress = 3,
    GmsDropAddress = 4,
    GmsDeleteCard = 5,
    GmsRequestBody = 6,
    GmsSendMail = 7,
    GmsDeleteMessage = 8,
    GmsRequestList = 9,
    GmsOpenGmChat = 10,
    GmsEndGmChat = 11,
    GmsGmChatText = 12,
    GmsCloseInbox = 13,
    GmsMarkRead = 14,
    GmsQuery = 15,
};

// The composing buffer holds 32,000 units with the line's own NUL.
inline constexpr size_t GmsComposeUnits = 32000;
inline constexpr size_t GmsMaxComposedUnits = GmsComposeUnits - 1;

// Appends prefix, argument and "\r\n" of the kind to line. Refuses (false, line unchanged) when the
// result would not fit the composing buffer, or when the argument holds a NUL unit, which would end
// the line early on the wire and start a second one.
bool FormatGmsCommand(std::u16string& line, int kind, std::u16string_view argument);

// The bytes of one line on the wire: every unit low byte first, then the NUL unit.
std::vector<uint8_t> EncodeGmsLine(std::u16string_view line);

// Received lines longer than this are dropped whole.
inline constexpr size_t GmsMaxReceivedUnits = 30000;

enum class GmsIncoming {
    Page,          // "/h": an HTML page for the web window
    PageFailed,    // "/f"
    GmChatEnded,   // "/e"
    GmChatRequest, // "/i": session id, a blank, the partner name
    GmChatText,    // "/m": session id, partner name and text
    FetchList,     // "/p": the service asks for the message list
    AddressList,   // "/b"
    MessageList,   // "/s"
    SystemText,    // "/k"
    MessageBody,   // "/r"
};

struct GmsLine {
    GmsIncoming command;
    std::u16string whole;   // the line as received, command word included
    std::u16string payload; // after the command word and its separator; empty for a shorter line
};

// Reads one received line (its bytes without the NUL unit; an odd last byte is not a unit and is
// ignored). Nothing for a line above GmsMaxReceivedUnits units or with an unknown command word.
std::optional<GmsLine> ParseGmsLine(std::span<const uint8_t> bytes);

// The GM chat window keeps partner names of at most this many units.
inline constexpr size_t GmChatPartnerUnits = 255;

struct GmChatRequest {
    int sessionId = 0;
    std::u16string partnerName;
};

// A "/i" payload: the decimal session id at its start, then the partner name after the first blank
// that follows, one blank skipped, cut to GmChatPartnerUnits.
GmChatRequest ParseGmChatRequest(std::u16string_view payload);

// A "/k" payload up to its first CR or LF: the text of the system line.
std::u16string_view SystemTextOf(std::u16string_view payload);
