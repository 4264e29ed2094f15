#include "platform/audio_device.h"
#include "platform/midi_player.h"
#include "platform/outside_file.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <vector>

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
        // Read here, within the limit and only from a regular file, so the player never reads a
        // file of any size itself.
        std::vector<uint8_t> song;
        if (ReadOutsideFile(path, {.sizeLimit = MaxMidiFileBytes}, song) != FileRefusal::None ||
            !IsMidiFile(song)) {
            return false;
        }
        fluid_player_t* player = new_fluid_player(synth_);
        if (player == nullptr || fluid_player_set_playback_callback(player, HandleEvent, this) != FLUID_OK ||
            fluid_player_add_mem(player, song.data(), song.size()) != FLUID_OK) {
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

    // Taken up by the mixing thread at its next period, so the caller never waits for the synthesiser.
    void SetVolume(int level) override { level_.store(std::clamp(level, 0, 255), std::memory_order_relaxed); }

    size_t EventsInLastRender() const override { return lastEvents_.load(std::memory_order_relaxed); }

    void Render(int16_t* stereo, size_t frames) override {
        const int level = level_.load(std::memory_order_relaxed);
        if (level != appliedLevel_) {
            appliedLevel_ = level;
            fluid_synth_set_gain(synth_, static_cast<float>(FullGain * level / 255.0));
        }
        events_ = 0;
        fluid_synth_write_s16(synth_, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
        lastEvents_.store(events_, std::memory_order_relaxed);
        if (player_ != nullptr && IsPlaying() && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
            playing_.store(false, std::memory_order_release);
            if (ended_ != nullptr) {
                ended_();
            }
        }
    }

  private:
    static bool IsMidiFile(const std::vector<uint8_t>& song) {
        constexpr std::string_view Header = "MThd";
        return song.size() >= Header.size() && std::equal(Header.begin(), Header.end(), song.begin());
    }

    // The player hands every event due on the mixing thread; those past the period's share are
    // dropped, so a song of millions of notes at one instant costs each period a bounded time.
    static int HandleEvent(void* data, fluid_midi_event_t* event) {
        auto& self = *static_cast<FluidMidiPlayer*>(data);
        if (self.events_ >= MaxMidiEventsPerRender) {
            return FLUID_OK;
        }
        ++self.events_;
        return fluid_synth_handle_midi_event(self.synth_, event);
    }

    AudioDevice& device_;
    MidiEndedNotice ended_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    std::atomic<bool> playing_{false};
    std::atomic<int> level_{255};
    int appliedLevel_ = -1; // the mixing thread's
    size_t events_ = 0;     // the mixing thread's
    std::atomic<size_t> lastEvents_{0};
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
