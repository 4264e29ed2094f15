#include "platform/audio_device.h"

#include <SDL.h>

namespace platform {

namespace {

// 46 ms at the game's 22048 Hz: no later than the 50 ms game step that starts a sound, and half the
// wake-ups of the sound thread that 512 frames cost.
constexpr uint16_t PeriodFrames = 1024;

// The sound card, fed from SDL's audio thread. SDL converts our rate to the card's when they differ.
class SdlAudioDevice : public AudioDevice {
  public:
    explicit SdlAudioDevice(int32_t rate) : AudioDevice(rate, PeriodFrames) {}
    ~SdlAudioDevice() override {
        if (id_ != 0) {
            SDL_CloseAudioDevice(id_);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        SDL_AudioSpec wanted{};
        wanted.freq = OutputRate();
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = PeriodFrames;
        wanted.callback = Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (id_ == 0) {
            return false;
        }
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

  private:
    static void Callback(void* user, Uint8* stream, int bytes) {
        static_cast<SdlAudioDevice*>(user)->Render(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(bytes) / 4);
    }

    SDL_AudioDeviceID id_ = 0;
};

} // namespace

std::unique_ptr<AudioDevice> OpenAudioOutput(int32_t preferredRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    auto device = std::make_unique<SdlAudioDevice>(preferredRate);
    if (!device->Open()) {
        return nullptr;
    }
    return device;
}

} // namespace platform
