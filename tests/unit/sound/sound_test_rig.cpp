/*
 * The constructor installs the rig's virtual clock and mixer as the process-wide clock and audio
 * device, starts a headless output whose tap appends each rendered block to `heard`, and then
 * registers the made-up window with the sound manager. The destructor undoes these steps in
 * reverse order.
 */
#include "sound_test_rig.h"

#include "sound/direct_sound_manager.h"

namespace sound_test {
namespace {

// Only its address is used, as a window handle unique to this process.
char g_window;

}  // namespace

SoundTestRig::SoundTestRig() {
    platform::SetClock(&clock);
    platform::SetAudioDevice(&mixer);
    m_Output = std::make_unique<platform::HeadlessAudioOutput>(clock, mixer);
    m_Output->SetTap([this](const int16_t* samples, uint32_t frames) {
        // Stereo, so frames × 2 samples.
        heard.insert(heard.end(), samples, samples + size_t(frames) * 2);
    });
    CDirectSoundManager::Get().Initialize(Window(), nullptr);
}

SoundTestRig::~SoundTestRig() {
    CDirectSoundManager::Get().Finalize(Window());
    m_Output.reset();
    platform::SetAudioDevice(nullptr);
    platform::SetClock(nullptr);
}

WindowHandle SoundTestRig::Window() const {
    return reinterpret_cast<WindowHandle>(&g_window);
}

}  // namespace sound_test
