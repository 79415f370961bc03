// Step tweens: animations counted in frames. A tween maps a step 0..n onto a value from a
// start value to an end value along a curve; the owner advances it once per frame.
#pragma once

#include <cstdint>

class CStepTween {
public:
    // Sets the range and the step count (each kind reads the count its own way), then step 0.
    virtual void Start(int32_t from, int32_t to, int32_t steps);
    virtual int32_t GetValue() const;
    // One step towards the end (or the start); nothing at the end (start).
    virtual void Next();
    virtual void Prev();
    // The absolute value of n, clamped to the step count.
    virtual void SetStep(int32_t n);
    virtual int32_t GetStep() const;
    virtual bool IsAtStart() const;
    virtual bool IsAtEnd() const;
    virtual int32_t GetFrom() const;
    virtual int32_t GetTo() const;
    virtual int32_t GetSteps() const;
    virtual ~CStepTween() = default;
    // The curve at a step strictly between the start and the end.
    virtual int32_t Compute(int32_t step) const = 0;

protected:
    // Step 0 .. this is the range the step moves in.
    int32_t _LastStep() const;
    void _Recompute();

    int32_t m_From = 0;
    int32_t m_To = 0;
    int32_t m_Step = 0;
    int32_t m_Steps = 1;
    int32_t m_Value = 0;
};

// The value is the step number itself (the start and end values at the two ends).
class CCounterTween : public CStepTween {
public:
    void Start(int32_t from, int32_t to, int32_t steps) override;
    int32_t Compute(int32_t step) const override;
};

class CLinearTween : public CStepTween {
public:
    int32_t Compute(int32_t step) const override;
};

// The quadratic and logarithmic curves: value = curve(t) x k + base, with t counted from
// the end instead of the start when the step count was negative (the mirrored curve).
class CCurveTween : public CStepTween {
public:
    void Start(int32_t from, int32_t to, int32_t steps) override;
    int32_t Compute(int32_t step) const override;

protected:
    virtual double _Curve(double t) const = 0;

    double m_K = 0.0;
    int32_t m_Base = 0;
    uint8_t m_Reversed = 0;
};

// Starts slowly and ends fast (mirrored: starts fast).
class CQuadTween : public CCurveTween {
protected:
    double _Curve(double t) const override { return t * t; }
};

// Starts fast and ends slowly (mirrored: starts slowly).
class CLogTween : public CCurveTween {
protected:
    double _Curve(double t) const override;
};

// A quarter sine wave: starts fast and ends slowly (mirrored: starts slowly).
class CSineTween : public CStepTween {
public:
    void Start(int32_t from, int32_t to, int32_t steps) override;
    int32_t Compute(int32_t step) const override;

private:
    uint8_t m_Reversed = 0;
};
