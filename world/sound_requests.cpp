/*
 * Hands out the table through which sound effects are requested.
 */
#include "world/sound_requests.h"

#include "core/hook_tables.h"

SoundRequests& TheSoundRequests() {
    return HookTable<SoundRequests>();
}
