/*
 * Advances the shake one frame at a time and keeps the offset that the script runner's Draw
 * applies; Start and Stop both reset the counter and offset.
 */
#include "game/play/screen_shake.h"

#include "graphics/sine_table.h"

namespace {

constexpr int32_t kJerk = 2;
constexpr int kWaveStep = 32;  // 16 changes to the full swing
constexpr int kWaveAmplitude = 32;

}  // namespace

void CScreenShake::Start(int type) {
    m_Type = type;
    m_Active = true;
    m_StopRequested = false;
    m_Toggle = false;
    m_Counter = 0;
    m_Offset = POINT{};
}

void CScreenShake::Stop() {
    m_Active = false;
    m_StopRequested = false;
    m_Counter = 0;
    m_Offset = POINT{};
}

void CScreenShake::Step() {
    if (!m_Active) return;
    m_Toggle = !m_Toggle;
    if (m_Toggle) {
        int32_t value = 0;
        if (m_Type == 0 || m_Type == 1) {
            // Types 0 and 1 alternate +2 and -2 while the counter flips 0, 1, 0, so it is back at
            // rest after each pair.
            value = m_Counter == 0 ? kJerk : -kJerk;
            m_Counter = 1 - m_Counter;
        } else {
            value = (SineTableEntry(m_Counter) * kWaveAmplitude) >> 16;
            // The counter walks 0..511 in steps of 32, so one wave takes 16 changes, which is 32
            // frames, before it wraps to 0.
            m_Counter = (m_Counter + kWaveStep) % 512;
        }
        const bool horizontal = m_Type == 0 || m_Type == 2;
        m_Offset = horizontal ? POINT{value, 0} : POINT{0, value};
    }
    // Checked every frame, so a stop requested mid-movement lands when the counter is back at 0,
    // and Stop then zeroes the offset.
    if (m_StopRequested && m_Counter == 0) Stop();
}
