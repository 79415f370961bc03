// The host the program runs on: the SDL2 desktop window, or the headless host on its
// virtual clock, and the sound device (the mixer) with its output: SDL's audio device, or
// the virtual clock's steps. Both are installed for the process for the object's lifetime.
#pragma once

#include <memory>
#include <string>

#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio_output.h"
#include "platform/headless/headless_host.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_host.h"

class CProgramHost {
public:
    struct Options {
        bool headless = false;
        int scale = 1;
        std::string renderer = "auto";  // window: "auto", "gpu" or "software"
        int depth = 0;                  // emulated desktop depth; 0 keeps the host's
        platform::ScaleMode scaleMode = platform::ScaleMode::Sharp;  // a resized window
        std::string inputScript;  // headless only: the input script's text
        std::string audioOut;     // headless only: WAV file of everything the mixer renders
    };

    CProgramHost() = default;
    ~CProgramHost();
    CProgramHost(const CProgramHost&) = delete;
    CProgramHost& operator=(const CProgramHost&) = delete;

    // False (with a message on stderr) when an option cannot be honoured: no display for a
    // window, an audio output file that cannot be created.
    bool Open(const Options& options);
    // Closes the audio output file; false (with a message on stderr) when it is not whole.
    bool FinishAudioFile();
    // Lets the window thread drive virtual time: the main thread only waits.
    void HandClockToWindowThread();
    // Writes what the window shows as a PNG file.
    bool SaveScreenshot(WindowHandle window, const std::string& path);
    platform::Host& Get();
    platform::HostBase& Base();
    // The headless host, or null on the desktop.
    platform::HeadlessHost* Headless() { return m_Headless.get(); }
    platform::AudioMixer& Mixer() { return m_Mixer; }

private:
    bool _OpenAudio(const Options& options);

    std::unique_ptr<platform::HeadlessHost> m_Headless;
    std::unique_ptr<platform::SdlHost> m_Sdl;
    platform::AudioMixer m_Mixer;
    std::unique_ptr<platform::HeadlessAudioOutput> m_HeadlessAudio;
    std::unique_ptr<platform::SdlAudioOutput> m_SdlAudio;
    std::string m_AudioOut;
};
