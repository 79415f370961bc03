// Paces the main loop at a fixed frame rate and decides when a late frame skips its draw.
// Frame lengths are kept in 16.16 fixed point, so 60 fps alternates 16 and 17 ms frames
// without drift.
#pragma once

#include <cstdint>
#include <functional>

#include "app/stopwatch.h"

class IFrameController {
public:
    virtual void BeginFrame() = 0;
    // Milliseconds the move phase took, or 0 after re-synchronising on a long move.
    virtual uint32_t CheckMove() = 0;
    virtual void EndFrame() = 0;
    virtual bool IsSkipDraw() = 0;
    virtual void Reset() = 0;
    virtual void SetFps(int fps) = 0;
    virtual int GetFps() = 0;
    virtual ~IFrameController() = default;
};

// The game's controller: a frame late by less than one further frame skips its next draw
// and keeps the schedule; later frames re-synchronise.
class CFrameController : public IFrameController {
public:
    static constexpr int kDefaultFps = 60;

    // An fps below 1 is not a frame rate: 60 is used instead.
    explicit CFrameController(int fps = kDefaultFps);

    void BeginFrame() override;
    uint32_t CheckMove() override;
    void EndFrame() override;
    // Ends this frame and waits through up to `frames` frame times at once, handing the wait
    // to `wait` (which may return early, when input arrives). Returns how many frame times
    // have begun since this frame's start (1..frames): the caller runs all but the last of
    // them at once, without a wait, and the last one on time. On a late schedule, or when the
    // wait ends within this frame's own time, it is an ordinary EndFrame and returns 1.
    uint32_t EndFrames(uint32_t frames, const std::function<void(uint32_t)>& wait);
    bool IsSkipDraw() override { return m_Skip; }
    void Reset() override;
    // Ignored (with a log line) below 1; the same value changes nothing.
    void SetFps(int fps) override;
    int GetFps() override { return m_Fps; }

protected:
    // Whole milliseconds of the frame now ending, carrying the fraction on.
    uint32_t _NextFrameLength();
    // The length _NextFrameLength would give, without taking it.
    uint32_t _PeekFrameLength() const { return ((m_Fraction & 0xFFFF) + m_Period) >> 16; }
    // Re-synchronises the schedule on now minus the lateness beyond this frame.
    void _Resync(uint32_t now, uint32_t late, uint32_t skipFrames, uint32_t frame);

    int m_Fps = 0;
    uint32_t m_Base = 0;      // scheduled start of the current frame (clock ms)
    uint32_t m_Period = 0;    // ms per frame, 16.16 fixed point
    uint32_t m_Fraction = 0;  // carried fraction in the low 16 bits
    bool m_Skip = false;
    CStopwatch m_MoveStopwatch;
};

// The simple kind: sleeps when early, never keeps a late schedule, and skips the draw only
// from three frames late.
class CBasicFrameController : public CFrameController {
public:
    using CFrameController::CFrameController;
    void EndFrame() override;
};
