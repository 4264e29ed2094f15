#include "testkit/demo_movies.h"

#include "platform/movie_file.h"

#include <vector>

bool WriteDemoMovies(const std::filesystem::path& install, int32_t frames) {
    std::filesystem::create_directories(install / "music");
    for (const DemoMovie& movie : DemoMovies) {
        std::vector<platform::RgbFrame> pictures;
        for (int32_t frame = 0; frame < frames; ++frame) {
            platform::RgbFrame picture(static_cast<size_t>(movie.width) * movie.height, movie.colour);
            // A bar a sixteenth of the width wide, in the middle third of the height.
            const int32_t barLeft = frame * movie.width / std::max(frames, 1);
            for (int32_t y = movie.height / 3; y < 2 * movie.height / 3; ++y) {
                for (int32_t x = barLeft; x < std::min(movie.width, barLeft + movie.width / 16); ++x) {
                    picture[static_cast<size_t>(y) * movie.width + x] = 0xFFFFFF;
                }
            }
            pictures.push_back(std::move(picture));
        }
        if (!platform::WriteMovieFile((install / "music" / movie.name).string(), movie.width, movie.height,
                                      DemoMovieFramesPerSecond, pictures)) {
            return false;
        }
    }
    return true;
}
