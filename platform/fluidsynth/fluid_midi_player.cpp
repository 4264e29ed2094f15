#include "platform/audio_device.h"
#include "platform/midi_player.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// FluidSynth's own default gain: full level of our 0-255 scale.
constexpr double FullGain = 0.2;

// Keeps FluidSynth's messages off the terminal; failures are reported by the results instead.
void QuietLog(int, const char*, void*) {}

class FluidMidiPlayer : public MidiPlayer, public AudioSource {
  public:
    FluidMidiPlayer(AudioDevice& device, MidiEndedNotice ended) : device_(device), ended_(ended) {}

    ~FluidMidiPlayer() override {
        Close();
        if (synth_ != nullptr) {
            delete_fluid_synth(synth_);
        }
        if (settings_ != nullptr) {
            delete_fluid_settings(settings_);
        }
    }

    bool Load(const std::string& soundFont) {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, QuietLog, nullptr);
        }
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            return false;
        }
        fluid_settings_setnum(settings_, "synth.sample-rate", device_.OutputRate());
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
        synth_ = new_fluid_synth(settings_);
        return synth_ != nullptr && fluid_synth_sfload(synth_, soundFont.c_str(), 1) != FLUID_FAILED;
    }

    bool Open(const std::string& path) override {
        Close();
        if (fluid_is_midifile(path.c_str()) == 0) {
            return false;
        }
        fluid_player_t* player = new_fluid_player(synth_);
        if (player == nullptr || fluid_player_add(player, path.c_str()) != FLUID_OK) {
            if (player != nullptr) {
                delete_fluid_player(player);
            }
            return false;
        }
        player_ = player;
        return true;
    }

    bool Play() override {
        if (player_ == nullptr) {
            return false;
        }
        fluid_synth_system_reset(synth_);
        if (fluid_player_play(player_) != FLUID_OK) {
            return false;
        }
        playing_.store(true, std::memory_order_release);
        device_.AddSource(this);
        return true;
    }

    bool IsPlaying() const override { return playing_.load(std::memory_order_acquire); }

    void Close() override {
        // Once the source is removed the mixer no longer touches the player.
        device_.RemoveSource(this);
        playing_.store(false, std::memory_order_release);
        if (player_ != nullptr) {
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
        }
        if (synth_ != nullptr) {
            fluid_synth_all_sounds_off(synth_, -1);
        }
    }

    void SetVolume(int level) override {
        fluid_synth_set_gain(synth_, static_cast<float>(FullGain * std::clamp(level, 0, 255) / 255.0));
    }

    void Render(int16_t* stereo, size_t frames) override {
        fluid_synth_write_s16(synth_, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
        if (player_ != nullptr && IsPlaying() && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
            playing_.store(false, std::memory_order_release);
            if (ended_ != nullptr) {
                ended_();
            }
        }
    }

  private:
    AudioDevice& device_;
    MidiEndedNotice ended_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    std::atomic<bool> playing_{false};
};

} // namespace

std::unique_ptr<MidiPlayer> CreateFluidSynthPlayer(AudioDevice& device, const std::string& soundFont,
                                                   MidiEndedNotice ended) {
    auto player = std::make_unique<FluidMidiPlayer>(device, ended);
    if (!player->Load(soundFont)) {
        return nullptr;
    }
    return player;
}

} // namespace platform
