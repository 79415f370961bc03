// The layer bound to a window: it opens its sound on that window's device.
#pragma once

#include "sound/sound.h"
#include "sound/wave_sound_ds.h"

class CWaveSoundWnd : public CSoundForwarder<CWaveSoundDS> {
public:
    explicit CWaveSoundWnd(WindowHandle window) : m_Window(window) {}

    // False when the window has no device or the file cannot be opened.
    [[nodiscard]] bool Open(const std::string& name) override;

private:
    WindowHandle m_Window;
};
