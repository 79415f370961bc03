// CScreenShake: the offset by which the play scene's picture shakes. Types 0 and 1 jerk two
// pixels to and fro horizontally or vertically; types 2 and 3 swing along a sine wave up to
// 32 pixels each way. The offset changes every second frame; a stop request takes effect at
// the next rest point of the movement.
#pragma once

#include "platform/geometry.h"

class CScreenShake {
public:
    void Start(int type);
    // Ends at the next rest point.
    void RequestStop() { m_StopRequested = true; }
    // Ends now.
    void Stop();
    // One frame.
    void Step();

    bool IsActive() const { return m_Active; }
    POINT GetOffset() const { return m_Offset; }

private:
    int m_Type = 0;
    bool m_Active = false;
    bool m_StopRequested = false;
    bool m_Toggle = false;
    int m_Counter = 0;
    POINT m_Offset{};
};
