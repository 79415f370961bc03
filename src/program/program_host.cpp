/*
 * Creates either the headless host or the SDL window host from the options, installs it as the
 * process's host and the mixer as its audio device, then attaches the matching audio output. Base
 * and Get return whichever host exists, so they need a successful Open first. Open stops with
 * false when there is no display for a window or the audio file cannot be written. The destructor
 * works in reverse: the outputs go first, then both process-wide registrations are cleared.
 */
#include "program/program_host.h"

#include <cstring>
#include <thread>
#include <vector>

#include "platform/headless/input_script.h"
#include "platform/headless/png_writer.h"
#include "platform/log.h"
#include "tool_cli.h"

CProgramHost::~CProgramHost() {
    // The outputs stop pulling from the mixer before the device goes away.
    m_SdlAudio.reset();
    // Both outputs pull from m_Mixer, so they are released before the mixer is unregistered and
    // destroyed.
    m_HeadlessAudio.reset();
    platform::SetAudioDevice(nullptr);
    platform::SetHost(nullptr);
}

bool CProgramHost::Open(const Options& options) {
    if (options.headless) {
        m_Headless = std::make_unique<platform::HeadlessHost>();
        // The script text is parsed and queued once, when the host is made.
        m_Headless->AddInput(platform::ParseInputScript(options.inputScript));
    } else {
        platform::SdlHostOptions sdlOptions;
        sdlOptions.scale = options.scale;
        platform::ParseSdlPresentation(options.renderer.c_str(), sdlOptions.presentation);
        m_Sdl = std::make_unique<platform::SdlHost>(sdlOptions);
        // A window on no display would run the game for nobody.
        if (!m_Sdl->OpenDisplay()) {
            // Returns before any host or audio device is installed, so nothing global needs
            // undoing.
            tool::Error("", "no display to open the window on (run with --headless)");
            return false;
        }
    }
    // Both branches above made a host, so Base has one to return.
    Base().SetScaleMode(options.scaleMode);
    platform::Host& host = Get();
    // A depth of 0 keeps the host's own desktop depth.
    if (options.depth) host.SetDesktopBitsPerPixel(options.depth);
    platform::SetHost(&host);
    return _OpenAudio(options);
}

bool CProgramHost::_OpenAudio(const Options& options) {
    // The mixer is installed before either output is made, so any output always has a source.
    platform::SetAudioDevice(&m_Mixer);
    m_AudioOut = options.audioOut;
    if (m_Headless) {
        m_HeadlessAudio = std::make_unique<platform::HeadlessAudioOutput>(
            *m_Headless->GetVirtualClock(), m_Mixer, options.audioOut);
        // An empty path means no file is wanted. Otherwise IsWriting tells whether the file
        // opened, and if it did not, the error code from FinishFile is reported.
        if (options.audioOut.empty() || m_HeadlessAudio->IsWriting()) return true;
        tool::SystemError(options.audioOut, m_HeadlessAudio->FinishFile());
        return false;
    }
    // Without an audio device the game still runs; its sounds play into the mixer unheard.
    m_SdlAudio = std::make_unique<platform::SdlAudioOutput>(m_Mixer);
    // A failed device only warns and Open still succeeds.
    if (!m_SdlAudio->Open()) KLOG_WARN("no audio output; the game runs silent");
    return true;
}

bool CProgramHost::FinishAudioFile() {
    // On the desktop, or with no file requested, there is nothing to close, so the result is true.
    if (!m_HeadlessAudio || m_AudioOut.empty()) return true;
    const int error = m_HeadlessAudio->FinishFile();
    // A non-zero errno value is reported through tool::Fail, and its result is returned.
    return !error || tool::Fail(m_AudioOut, std::strerror(error));
}

platform::Host& CProgramHost::Get() {
    return Base();
}

platform::HostBase& CProgramHost::Base() {
    // The headless host wins when it exists; Open must have made one of the two.
    if (m_Headless) return *m_Headless;
    return *m_Sdl;
}

void CProgramHost::HandClockToWindowThread() {
    if (m_Headless && m_Headless->GetVirtualClock()) {
        // No driver until the window thread takes over when it creates the window.
        m_Headless->GetVirtualClock()->SetDriverThread(std::thread::id());
    }
}

bool CProgramHost::SaveScreenshot(WindowHandle window, const std::string& path) {
    // Headless runs use the host's own capture, so the window handle is not needed.
    if (m_Headless) return m_Headless->SaveScreenshot(path);
    std::vector<uint32_t> pixels;
    SIZE size;
    if (!m_Sdl->CaptureWindow(window, pixels, size)) {
        KLOG_ERROR("the window cannot be captured for %s", path.c_str());
        return false;
    }
    // The captured words are converted to RGB before the PNG is encoded.
    return platform::WritePngRgb(path, platform::PixelsToRgb(pixels), size.cx, size.cy);
}
