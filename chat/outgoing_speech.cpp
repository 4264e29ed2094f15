/*
 * Sends the player's speech to the server and holds it back when too much is said at once. Checked
 * lines go through SendChecked, which sends and charges them to the session's budget while that is
 * below the limit, and otherwise queues them. DrainSpeechBudget lowers the budget with time, after
 * which FlushQueuedSpeech can send the waiting lines in order. SendUnicodeSpeechPacket picks the
 * emote, keyword or plain form of the packet.
 */
#include "chat/outgoing_speech.h"

#include "chat/speech_keywords.h"
#include "chat/speech_services.h"
#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/system_lines.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/language.h"
#include "settings/speech_settings.h"
#include "world/player_session.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t DefaultSpamLimit = 30;
constexpr int EmoteType = 2;
// The count is itself packed as a twelve-bit value, whose largest number is 4095.
constexpr size_t MaxKeywordCount = 4095;

std::u16string_view UpToNul(std::u16string_view text) {
    return text.substr(0, std::min(text.find(u'\0'), text.size()));
}

std::u16string_view WithoutTrailingBlanks(std::u16string_view text) {
    while (!text.empty() && text.back() == u' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::u16string Widened(const char* text) {
    std::u16string wide;
    for (; text != nullptr && *text != '\0'; ++text) {
        // Through unsigned char, so that byte 0xE9 becomes unit 0x00E9 and not a sign-extended
        // 0xFFE9.
        wide.push_back(static_cast<unsigned char>(*text));
    }
    return wide;
}

void WriteHeader(PacketWriter& packet, int type, bool emote) {
    packet.Begin(0xAD);
    packet.WriteByte(static_cast<uint8_t>(type));
    packet.WriteUInt16(emote ? TheSpeechSettings().EmoteHue : TheSpeechSettings().SpeechHue);
    packet.WriteUInt16(emote ? TheSpeechSettings().EmoteFont : TheSpeechSettings().SpeechFont);
    const char* code = GetLanguageCode();
    packet.WriteFixedText(code != nullptr ? std::string_view(code).substr(0, 3) : "", 4);
}

void SendChecked(std::u16string_view text, int length, int type, bool unicode) {
    text = UpToNul(text);
    const auto cost = static_cast<int32_t>(text.size());
    if (CanSpeakNow(cost)) {
        SendUnicodeSpeechPacket(text, type);
        AddSpeechCost(cost);
        return;
    }
    ShowSpamNotice();
    SpeechQueue().push_back({std::u16string(text), length, type, unicode});
}

} // namespace

namespace {

struct QueuedSpeechList {
    std::deque<QueuedSpeech> queue;
};

} // namespace

std::deque<QueuedSpeech>& SpeechQueue() {
    return ContextObject<QueuedSpeechList>().queue;
}

// Never below 1, which ShowSpamNotice relies on when it divides by it.
int32_t EffectiveSpamLimit() {
    const int32_t limit = ThePlayerSession().SpamLimit;
    return limit >= 1 ? limit : DefaultSpamLimit;
}

// The new line's own cost does not count. With a limit of 30 and a budget of 29 a line of 100
// characters still goes out; the budget is then 129, and the next line waits until 100 have
// drained.
bool CanSpeakNow(int32_t) {
    return ThePlayerSession().SpeechBudget < EffectiveSpamLimit();
}

void AddSpeechCost(int32_t characters) {
    ThePlayerSession().SpeechBudget += characters;
}

// The limit is also the number of characters drained per second: 500 ms at a limit of 30 frees 15.
// The product is taken in 64 bits because a long pause could overflow 32, and the budget stops at
// 0.
void DrainSpeechBudget(uint32_t now) {
    const uint32_t elapsed = ElapsedTicks(now, ThePlayerSession().SpeechBudgetTick);
    const uint64_t drained =
        static_cast<uint64_t>(elapsed) * static_cast<uint32_t>(EffectiveSpamLimit()) / 1000u;
    ThePlayerSession().SpeechBudget =
        drained >= static_cast<uint64_t>(std::max(ThePlayerSession().SpeechBudget, 0))
            ? 0
            : ThePlayerSession().SpeechBudget - static_cast<int32_t>(drained);
    ThePlayerSession().SpeechBudgetTick = now;
}

void ShowSpamNotice() {
    int64_t queued = 0;
    for (const QueuedSpeech& line : SpeechQueue()) {
        queued += static_cast<int64_t>(line.text.size());
    }
    const int64_t limit = EffectiveSpamLimit();
    // With a budget of 129, 21 characters queued and a limit of 30 this gives (129 + 21 - 30) / 30
    // = 4. SendChecked calls this before queueing its line, so that line is not counted.
    const int64_t seconds = (ThePlayerSession().SpeechBudget + queued - limit) / limit;
    ShowSystemMessage(0, 3,
                      ("[Spam detected, speech queued for " + std::to_string(seconds) + " seconds]").c_str());
}

void SendSpeechChecked(const char* text, int length, int type) {
    SendChecked(Widened(text), length, type, false);
}

void SendUnicodeSpeech(const char16_t* text, int length, int type) {
    SendChecked(text != nullptr ? std::u16string_view(text) : std::u16string_view(), length, type, true);
}

// Neither checks nor charges the budget.
void SendSpeechAsUnicode(const char* text, int, int type) {
    SendUnicodeSpeechPacket(Widened(text), type);
}

void FlushQueuedSpeech() {
    // Checked before a line is taken off, as SendChecked would otherwise put it back at the end,
    // out of order. Each line sent adds its cost, which ends the loop.
    while (!SpeechQueue().empty() && CanSpeakNow(0)) {
        const QueuedSpeech line = std::move(SpeechQueue().front());
        SpeechQueue().pop_front();
        SendChecked(line.text, line.length, line.type, line.unicode);
    }
}

void SendUnicodeSpeechPacket(std::u16string_view text, int type) {
    text = WithoutTrailingBlanks(UpToNul(text));
    PacketWriter packet;
    if (type == EmoteType) {
        WriteHeader(packet, type, true);
        packet.WriteUInt16(u'*');
        for (const char16_t unit : text) {
            packet.WriteUInt16(unit);
        }
        packet.WriteUInt16(u'*');
        packet.WriteUInt16(0);
        SendPacket(packet);
        return;
    }
    // A result above 0 means the keyword form has already been sent; sending the plain one too
    // would say the line twice.
    if (SendKeywordSpeechPacket(text, type) > 0) {
        return;
    }
    WriteHeader(packet, type, false);
    for (const char16_t unit : text) {
        packet.WriteUInt16(unit);
    }
    packet.WriteUInt16(0);
    SendPacket(packet);
}

// Returns 0 with nothing sent when no keyword matches, else the number of packed values including
// the leading count: ids 5 and 9 are packed as 2, 5, 9 and give 3.
int SendKeywordSpeechPacket(std::u16string_view text, int type) {
    text = WithoutTrailingBlanks(UpToNul(text));
    const std::string utf8 = EncodeUtf8(text);
    std::string lower = utf8;
    // Only ASCII letters are lowered, which leaves multi-byte UTF-8 sequences intact. The copy
    // serves matching alone; the packet carries the text as typed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    std::vector<uint16_t> values = MatchingKeywordIds(lower);
    if (values.empty()) {
        return 0;
    }
    values.resize(std::min(values.size(), MaxKeywordCount));
    values.insert(values.begin(), static_cast<uint16_t>(values.size()));
    PacketWriter packet;
    WriteHeader(packet, type | 0xC0, (type & 0x3F) == EmoteType);
    packet.WriteBytes(PackTwelveBitValues(values));
    packet.WriteBytes({reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()});
    packet.WriteByte(0);
    SendPacket(packet);
    return static_cast<int>(values.size());
}
