#include "app/idle_pacer.h"

void CIdlePacer::OnFrame(bool pictureChanged, bool input) {
    if (input) {
        Restart();
        return;
    }
    m_History = ((m_History << 1) | (pictureChanged ? 1 : 0)) & kAllFrames;
}

uint32_t CIdlePacer::FramesToWait() const {
    // Settled when no two changed frames of the window lie closer than a burst: a burst then
    // holds at most one change, shown a little late but at the same rhythm.
    for (uint32_t distance = 1; distance < kBurstFrames; ++distance) {
        if (m_History & (m_History >> distance)) return 1;
    }
    return kBurstFrames;
}
