/*
 * Opens the sound on the device found for the window; any earlier sound is closed first, and a
 * failed open closes it again.
 */
#include "sound/wave_sound_wnd.h"

#include "sound/direct_sound_manager.h"

bool CWaveSoundWnd::Open(const std::string& name) {
    Close();
    CDirectSound* device = CDirectSoundManager::Get().Find(m_Window);
    if (!device) return false;
    m_Inner = std::make_unique<CWaveSoundDS>(device);
    if (!m_Inner->Open(name)) {
        Close();
        return false;
    }
    return true;
}
