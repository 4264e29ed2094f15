#include "testkit/demo_digital_music.h"

#include "testkit/file_bytes.h"
#include "testkit/mpeg_audio_fixtures.h"

#include <cmath>
#include <numbers>
#include <system_error>
#include <vector>

namespace testkit {

namespace {

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
constexpr double BeatSeconds = 0.3;

// A tune: semitones above A 220 Hz, one note a beat, a negative number a rest.
std::vector<int16_t> Tune(const std::vector<int>& notes, double brightness) {
    const auto beat = static_cast<size_t>(BeatSeconds * SampleRate);
    std::vector<int16_t> pcm(notes.size() * beat * Channels, 0);
    for (size_t n = 0; n < notes.size(); ++n) {
        if (notes[n] < 0) {
            continue;
        }
        const double frequency = 220.0 * std::pow(2.0, notes[n] / 12.0);
        for (size_t i = 0; i < beat; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // A plucked note: a quick attack, then dying away, with a little of its octave.
            const double envelope = std::min(1.0, t * 200.0) * std::exp(-t * 5.0);
            const double phase = 2.0 * std::numbers::pi * frequency * t;
            const double sample = envelope * (std::sin(phase) + brightness * std::sin(2.0 * phase)) * 0.3;
            const auto value = static_cast<int16_t>(sample * 32767.0);
            // The tune sits a little left of the middle.
            pcm[(n * beat + i) * Channels] = value;
            pcm[(n * beat + i) * Channels + 1] = static_cast<int16_t>(value * 3 / 4);
        }
    }
    return pcm;
}

} // namespace

bool WriteDemoDigitalMusic(const std::filesystem::path& install) {
    // Beside the MIDI songs: the player looks its folder up without regard to the case of letters.
    const std::filesystem::path folder = install / "music" / "DIGITAL";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return false;
    }
    const Layer3Options options{.sampleRate = SampleRate, .kbps = 96};
    // Without rests: a looping song that fell silent for a beat or more would sound as if the music
    // had stopped, whatever else was heard just before.
    const std::vector<int16_t> menu = Tune({0, 4, 7, 12, 7, 4, 0, 4, 5, 9, 12, 17, 12, 9, 5, 7}, 0.2);
    const std::vector<int16_t> square = Tune({7, 7, 9, 7, 12, 11, 9, 7, 7, 9, 7, 14, 12, 11, 9, 11}, 0.5);
    const std::vector<uint8_t> menuFile = EncodeLayer3(menu, Channels, options);
    const std::vector<uint8_t> squareFile = EncodeLayer3(square, Channels, options);
    if (menuFile.empty() || squareFile.empty()) {
        return false;
    }
    WriteBytes(folder / "menu.mp3", menuFile);
    WriteBytes(folder / "square.mp3", squareFile);
    WriteText(folder / "CONFIG.TXT",
              "# Digital songs: the song's number, then its files; \",loop\" plays one again and again.\r\n"
              "0 menu.mp3,loop\r\n"
              "12 square.mp3,loop\r\n");
    return true;
}

} // namespace testkit
