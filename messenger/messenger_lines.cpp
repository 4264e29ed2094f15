/*
 * Turns messenger commands into wire bytes and received bytes back into commands. Outgoing text is
 * composed by FormatGmsCommand and then given its byte form by EncodeGmsLine. Incoming bytes go
 * through ParseGmsLine, whose payload is read further by ParseGmChatRequest or SystemTextOf when
 * the command calls for it. The functions share only constant tables, so they keep nothing between
 * calls.
 */
#include "messenger/messenger_lines.h"

#include "core/number_text.h"

#include <algorithm>

namespace {

// Kinds whose line carries no argument.
bool IgnoresArgument(int kind) {
    return kind == GmsRequestAddresses || kind == GmsRequestList || kind == GmsCloseInbox;
}

std::u16string_view PrefixOf(int kind) {
    switch (kind) {
    case GmsGetPage:
        return u"/g ";
    case GmsRequestAddresses:
        return u"/b ";
    case GmsEditAddress:
        return u"/a ";
    case GmsDropAddress:
        return u"/d ";
    case GmsDeleteCard:
        return u"/v ";
    case GmsRequestBody:
        return u"/r ";
    case GmsSendMail:
        return u"/x\r\n";
    case GmsDeleteMessage:
        return u"/o ";
    case GmsRequestList:
        return u"/s ";
    case GmsOpenGmChat:
        return u"/i ";
    case GmsEndGmChat:
        return u"/e ";
    case GmsGmChatText:
        return u"/m ";
    case GmsCloseInbox:
        return u"/y ";
    case GmsMarkRead:
        return u"/j ";
    case GmsQuery:
        return u"/q ";
    default:
        return u"ECHO: ";
    }
}

struct IncomingWord {
    char16_t letter;
    GmsIncoming command;
};

// In the order the service's words are matched.
constexpr IncomingWord IncomingWords[] = {
    {u'h', GmsIncoming::Page},          {u'f', GmsIncoming::PageFailed},  {u'e', GmsIncoming::GmChatEnded},
    {u'i', GmsIncoming::GmChatRequest}, {u'm', GmsIncoming::GmChatText},  {u'p', GmsIncoming::FetchList},
    {u'b', GmsIncoming::AddressList},   {u's', GmsIncoming::MessageList}, {u'k', GmsIncoming::SystemText},
    {u'r', GmsIncoming::MessageBody},
};

char16_t LowerAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

} // namespace

bool FormatGmsCommand(std::u16string& line, int kind, std::u16string_view argument) {
    std::u16string_view prefix = PrefixOf(kind);
    // The prefix keeps its blank even without an argument, so a list request composes "/s " and
    // the line break.
    if (IgnoresArgument(kind)) {
        argument = {};
    }
    if (argument.find(u'\0') != std::u16string_view::npos) {
        return false;
    }
    size_t added = prefix.size() + argument.size() + 2;
    // The first test keeps the unsigned subtraction from wrapping. With 31,990 units already in
    // line, 9 are left: "/j " with a 4-unit argument needs 3 + 4 + 2 = 9 and fits, while 5 units
    // are refused.
    if (line.size() > GmsMaxComposedUnits || added > GmsMaxComposedUnits - line.size()) {
        return false;
    }
    line.append(prefix).append(argument).append(u"\r\n");
    return true;
}

// The text "/y" becomes 2F 00 79 00 00 00. A NUL inside the line is not looked for here;
// FormatGmsCommand refuses it in an argument beforehand.
std::vector<uint8_t> EncodeGmsLine(std::u16string_view line) {
    std::vector<uint8_t> bytes;
    bytes.reserve(line.size() * 2 + 2);
    for (char16_t unit : line) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::optional<GmsLine> ParseGmsLine(std::span<const uint8_t> bytes) {
    size_t units = bytes.size() / 2;
    if (units > GmsMaxReceivedUnits) {
        return std::nullopt;
    }
    std::u16string whole(units, u'\0');
    for (size_t i = 0; i < units; ++i) {
        whole[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    // A NUL unit ends the text; the splitter never hands one over, but a caller might.
    whole.resize(std::min(whole.size(), whole.find(u'\0')));
    if (whole.size() < 2 || whole[0] != u'/') {
        return std::nullopt;
    }
    // Either case is accepted, so "/H" is read as "/h".
    char16_t letter = LowerAscii(whole[1]);
    for (const IncomingWord& word : IncomingWords) {
        if (word.letter != letter) {
            continue;
        }
        // The word, then "\r\n" (one blank for "/k"), then the payload.
        size_t payloadStart = word.command == GmsIncoming::SystemText ? 3 : 4;
        GmsLine line{word.command, whole, {}};
        // The separator is skipped by position and not checked: "/k hello" yields "hello" from
        // index 3, and "/h", CR, LF, "text" yields "text" from index 4.
        if (whole.size() > payloadStart) {
            line.payload = whole.substr(payloadStart);
        }
        return line;
    }
    return std::nullopt;
}

// "12 Ann Lee" gives session 12 and the partner "Ann Lee", as only the first blank divides.
// Without a blank the whole payload is read as the number and the name stays empty.
GmChatRequest ParseGmChatRequest(std::u16string_view payload) {
    GmChatRequest request;
    size_t blank = payload.find(u' ');
    std::u16string number(payload.substr(0, std::min(payload.size(), blank)));
    request.sessionId = WideStrToInt(number.c_str());
    if (blank != std::u16string_view::npos) {
        std::u16string_view name = payload.substr(blank + 1);
        request.partnerName.assign(name.substr(0, std::min(name.size(), GmChatPartnerUnits)));
    }
    return request;
}

std::u16string_view SystemTextOf(std::u16string_view payload) {
    // With no CR or LF the search gives npos, and the minimum then keeps the whole payload.
    return payload.substr(0, std::min(payload.size(), payload.find_first_of(u"\r\n")));
}
