/*
 * Returns the shared hook table by reference, so callers can fill it.
 */
#include "chat/speech_windows.h"

#include "core/hook_tables.h"

SpeechWindows& TheSpeechWindows() {
    return HookTable<SpeechWindows>();
}
