#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// Speech the player sends: the request 0xAD in its plain or keyword form, and the spam limiter that
// holds lines back while the player talks faster than "SpamLimit" characters a second.

struct QueuedSpeech {
    std::u16string text;
    int32_t length = 0;
    int32_t type = 0;
    // Whether the line came as UTF-16 (it is held as UTF-16 either way).
    bool unicode = false;
};

std::deque<QueuedSpeech>& SpeechQueue();

// "SpamLimit" as the limiter uses it: a value below 1 would stop speech for ever and divide by zero,
// so it counts as the default 30.
int32_t EffectiveSpamLimit();
bool CanSpeakNow(int32_t characters);
void AddSpeechCost(int32_t characters);
// The budget drains "SpamLimit" characters a second since the last drain, wrap-aware, never below 0.
void DrainSpeechBudget(uint32_t now);
void ShowSpamNotice();

// Sends 8-bit speech within the spam limit, else queues it; the length is the caller's own count.
void SendSpeechChecked(const char* text, int length, int type);
// One request, without the spam check; the keyword form is tried first for every type but emotes.
void SendUnicodeSpeechPacket(std::u16string_view text, int type);
// The keyword form when the text matches a keyword: the number of packed values, else 0 and nothing
// is sent.
int SendKeywordSpeechPacket(std::u16string_view text, int type);
