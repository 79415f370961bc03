#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "platform/log.h"

namespace platform {

namespace {

// About 46 ms at 44100 Hz: short enough for a sound to start without a felt delay, long
// enough that the mixing thread wakes only about twenty times a second.
constexpr Uint16 kBlockFrames = 2048;

}  // namespace

bool SdlAudioOutput::Open() {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        KLOG_ERROR("SDL audio unavailable: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = int(m_Mixer.OutputRate());
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(AudioMixer::kOutputChannels);
    want.samples = kBlockFrames;
    want.callback = &SdlAudioOutput::_Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        KLOG_ERROR("no audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_Device = device;
    KLOG_INFO("%s, %d Hz", SDL_GetCurrentAudioDriver(), want.freq);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (m_Device == 0) return;
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::_Callback(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    const uint32_t frames = uint32_t(bytes) / (2 * AudioMixer::kOutputChannels);
    self->m_Mixer.Render(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace platform
