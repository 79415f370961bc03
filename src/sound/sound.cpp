#include "sound/sound.h"

#include "sound/wave_sound_wnd.h"

bool CSound::Open(const std::string& name) {
    // Not the virtual Close: a channel's Close would take locks the caller may hold.
    m_Inner.reset();
    auto inner = std::make_unique<CWaveSoundWnd>(m_Window);
    if (!inner->Open(name)) return false;
    m_Inner = std::move(inner);
    return true;
}
