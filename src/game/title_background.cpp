/*
 * Loads the title picture once and shows a copy dimmed to the current brightness, rebuilt on every
 * SetBrightness call.
 */
#include "game/title_background.h"

#include <algorithm>

#include "game/menus/picture_tools.h"
#include "platform/log.h"

void CTitleBackground::SetBrightness(int brightness) {
    m_Brightness = std::clamp(brightness, 0, 256);
    if (!m_Original.IsCreated() && !m_Original.Load(kPicture)) {
        KLOG_WARN("cannot load %s", kPicture);
        return;
    }
    MakeDimmedCopy(m_Original, m_Shown, m_Brightness);
    Attach(&m_Shown);
}

void CTitleBackground::Restore() {
    // Releasing makes SetBrightness load the original again.
    m_Original.Release();
    SetBrightness(m_Brightness);
}
