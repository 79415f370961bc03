/*
 * Paces frames on the process clock in 16.16 fixed point. m_Period is the frame length in
 * milliseconds times 65536, and m_Fraction carries the sub-millisecond remainder so that
 * whole-millisecond frame lengths average out to the exact rate. m_Base is the scheduled end of
 * the last frame. EndFrame sleeps until the next end, flags a frame that is late by less than two
 * frame times with m_Skip, or resynchronises; EndFrames waits once for several frames through a
 * wait function the caller supplies. CBasicFrameController only sleeps or resynchronises.
 */
#include "app/frame_controller.h"

#include "platform/clock.h"
#include "platform/log.h"

namespace {

// Beyond this a late frame is not caught up: the schedule restarts from now.
constexpr uint32_t kMaxCatchUp = 250;

uint32_t Now() {
    return platform::GetClock().Now();
}

}  // namespace

CFrameController::CFrameController(int fps) {
    SetFps(fps >= 1 ? fps : kDefaultFps);
}

void CFrameController::SetFps(int fps) {
    if (fps < 1) {
        KLOG_WARN("%d is not a frame rate; kept %d", fps, m_Fps);
        return;
    }
    if (fps == m_Fps) return;
    m_Fps = fps;
    Reset();
}

void CFrameController::Reset() {
    m_MoveStopwatch.Start();
    m_Base = Now();
    // For example, 60 fps gives 65536000 / 60 = 1092266, which is 16.666 ms.
    m_Period = 65536000u / uint32_t(m_Fps);
    m_Fraction = 0;
    m_Skip = false;
}

void CFrameController::BeginFrame() {
    m_MoveStopwatch.Start();
}

uint32_t CFrameController::CheckMove() {
    const uint32_t elapsed = m_MoveStopwatch.Elapsed();
    // A frame that took two whole periods or more (32 ms at 60 fps) restarts the schedule and
    // reports 0.
    if (elapsed >= 2 * (m_Period >> 16)) {
        Reset();
        return 0;
    }
    return elapsed;
}

uint32_t CFrameController::_NextFrameLength() {
    // Only the low 16 bits of the previous sum are carried over. At 60 fps, the lengths come out
    // as 16, 17, 16, 17 ms and so on, averaging 16.67 ms.
    m_Fraction = (m_Fraction & 0xFFFF) + m_Period;
    return m_Fraction >> 16;
}

void CFrameController::_Resync(uint32_t now, uint32_t late, uint32_t skipFrames, uint32_t frame) {
    // Lateness above 250 ms is dropped entirely. Otherwise a skip is requested once the frame is
    // at least skipFrames frames late, for example 6 × 16 = 96 ms at 60 fps from EndFrame.
    if (late > kMaxCatchUp) late = 0;
    m_Skip = late >= skipFrames * frame;
    m_Base = now - late;
}

void CFrameController::EndFrame() {
    const uint32_t now = Now();
    const uint32_t frame = _NextFrameLength();
    const uint32_t elapsed = now - m_Base;
    // A schedule ahead of the clock shows as a negative difference; comparing the
    // differences (not the raw times) keeps this right across the clock's wrap-around.
    if (int32_t(elapsed) < 0 || elapsed <= frame) {
        // When the schedule is ahead of the clock, m_Base + frame - now is the positive time left,
        // so the sleep stays short.
        platform::GetClock().Sleep(m_Base + frame - now);
        m_Base += frame;
        m_Skip = false;
        return;
    }
    // two is this frame's length plus the next one's, computed without advancing m_Fraction; for
    // example, 16 + 17 = 33 ms at 60 fps. A frame that is late by no more than that sets m_Skip.
    const uint32_t two = ((m_Fraction & 0xFFFF) + m_Period + (frame << 16)) >> 16;
    if (elapsed <= two) {
        m_Base += two - frame;
        m_Skip = true;
        return;
    }
    // The frame is more than two frame times late, so the schedule resynchronises using the
    // lateness beyond one frame.
    _Resync(now, elapsed - frame, 6, frame);
}

uint32_t CFrameController::EndFrames(uint32_t frames, const std::function<void(uint32_t)>& wait) {
    const uint32_t now = Now();
    const uint32_t firstEnd = m_Base + _PeekFrameLength();
    // A single frame, or a batch whose first frame is already due, goes through EndFrame and
    // counts as one.
    if (frames <= 1 || int32_t(firstEnd - now) <= 0) {
        EndFrame();
        return 1;
    }
    // These copies leave the schedule unchanged during the wait; lastEnd becomes the end of the
    // last requested frame.
    uint32_t fraction = m_Fraction, lastEnd = m_Base;
    for (uint32_t i = 0; i < frames; ++i) {
        fraction = (fraction & 0xFFFF) + m_Period;
        lastEnd += fraction >> 16;
    }
    wait(lastEnd - now);
    const uint32_t woke = Now();
    // If the wait returned before even the first frame was due, that frame is finished by EndFrame
    // alone.
    if (int32_t(firstEnd - woke) > 0) {
        EndFrame();
        return 1;
    }
    // Every frame time that has begun by now is taken; the last one runs on time.
    uint32_t begun = 0;
    while (begun < frames) {
        // After the first frame, each further frame is taken only if its end is not after the wake
        // time. For example, with lengths 16, 17 and 16 and a wake 40 ms past m_Base, two frames
        // are taken and m_Base moves 33 ms on.
        if (begun > 0 && int32_t(m_Base + _PeekFrameLength() - woke) > 0) break;
        m_Base += _NextFrameLength();
        ++begun;
    }
    m_Skip = false;
    return begun;
}

void CBasicFrameController::EndFrame() {
    const uint32_t now = Now();
    const uint32_t elapsed = now - m_Base;
    const uint32_t frame = _NextFrameLength();
    if (elapsed < frame) {
        platform::GetClock().Sleep(frame - elapsed);
        m_Base += frame;
        m_Skip = false;
        return;
    }
    // Any lateness goes straight to a resync, which requests a skip at three frames late (48 ms at
    // 60 fps).
    _Resync(now, elapsed - frame, 3, frame);
}
