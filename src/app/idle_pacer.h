// Decides when the main loop may wait through several frames at once. While the picture
// stands still, or changes only now and then (a blinking wait mark), waking sixty times a
// second costs more than the frames themselves: the loop then sleeps a short burst of frame
// times (ending early on input) and runs the frames it slept through back to back, showing
// only the last. Each frame still runs its move and its draw, so the game's logic sees every
// frame; only when the picture reaches the window changes, and never by more than a burst.
// Bursts stop at the first sign of motion: two changed frames closer than a burst, or input.
#pragma once

#include <cstdint>

class CIdlePacer {
public:
    // Frames one burst spans (a tenth of a second at sixty frames a second).
    static constexpr uint32_t kBurstFrames = 6;
    // Frames of stillness, or of changes at least a burst apart, before bursts begin.
    static constexpr uint32_t kSettleFrames = 36;

    // After each frame: whether its draw changed the picture, and whether input arrived.
    void OnFrame(bool pictureChanged, bool input);
    // Frames the coming wait may span: 1, or kBurstFrames once the picture has settled.
    uint32_t FramesToWait() const;
    // Back to waking every frame until the picture settles again (focus changes, resets).
    void Restart() { m_History = kAllFrames; }

private:
    static constexpr uint64_t kAllFrames = (uint64_t(1) << kSettleFrames) - 1;

    // One bit per recent frame, the newest lowest: set where the picture changed.
    uint64_t m_History = kAllFrames;
};
