// Services of the sound and music player that the world view's callers reach through the view until
// that player is written.
#include "core/stub_trace.h"
#include "view/play_effects.h"

#include <string>

void PlayMusic(int32_t song, int32_t, int32_t) {
    RecordStubCall("PlayMusic " + std::to_string(song));
}
