#pragma once

#include <cstdint>

// Speech services the game tick and the key path call.
void FlushQueuedSpeech();
void LoadSpeechKeywords();
// Whether the server waits for a text prompt; cancelling answers it with type 0 and an empty text.
bool IsPromptPending();
void CancelPendingPrompt();
// A typed character that no focused window takes goes to the speech line.
void SpeechEntryOnChar(int code);
// Renders the speech line's overlay again (with the frame-rate prefix when that is on).
void RefreshSpeechLineText(uint16_t hue, uint16_t font);
// Sends 8-bit text as Unicode speech without the spam check; length counts the characters.
void SendSpeechAsUnicode(const char* text, int length, int type);
// Sends speech of the type (0 normal, 2 emote, 8 whisper, 9 yell); length counts the terminator.
void SendUnicodeSpeech(const char16_t* text, int length, int type);
