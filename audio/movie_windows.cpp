/*
 * Opens movie windows by constructing them; the constructor starts the movie, so no pointer is
 * kept.
 */
#include "audio/audio_services.h"
#include "audio/movie_gump.h"

void OpenMovieWindow(const char* fileName, int chainValue) {
    new MovieGump(fileName, chainValue, false);
}

void OpenIntroMovieWindow() {
    new IntroMovieGump(static_cast<int32_t>(MovieChain::MainMenu), true);
}
