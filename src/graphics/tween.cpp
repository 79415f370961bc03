/*
 * Step tweens keep a step clamped to 0..n and a cached value. Every step change goes through
 * _Recompute, which gives the exact from and to values at the ends and calls the subclass's
 * Compute only for steps in between. Each Start stores the count in its own way; _LastStep reads
 * it back through StepCount, so a negative count runs over its magnitude, and the curve and sine
 * tweens use its sign to mirror the curve.
 */
#include "graphics/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Radians per degree, for the sine tween's 0..90 degree sweep.
constexpr double kDegree = 0.017453292519943295;

// |steps|, or 1 for 0 (INT32_MIN has no positive counterpart and becomes INT32_MAX).
int32_t StepCount(int32_t steps) {
    if (steps == 0) return 1;
    if (steps == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return std::abs(steps);
}

// Floating-point results become integers by truncation toward zero.
int32_t Truncate(double value) {
    constexpr double low = std::numeric_limits<int32_t>::min(),
                     high = std::numeric_limits<int32_t>::max();
    // Clamping first keeps the double-to-int conversion in range, where it is defined.
    return int32_t(std::clamp(value, low, high));
}

}  // namespace

void CStepTween::Start(int32_t from, int32_t to, int32_t steps) {
    m_From = from;
    m_To = to;
    m_Steps = StepCount(steps);
    SetStep(0);
}

int32_t CStepTween::GetValue() const {
    return m_Value;
}

void CStepTween::Next() {
    if (IsAtEnd()) return;
    ++m_Step;
    _Recompute();
}

void CStepTween::Prev() {
    if (IsAtStart()) return;
    --m_Step;
    _Recompute();
}

void CStepTween::SetStep(int32_t n) {
    // A negative step counts as its magnitude, for example -3 becomes step 3.
    m_Step = n == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                      : std::abs(n);
    _Recompute();
}

int32_t CStepTween::GetStep() const {
    return m_Step;
}
bool CStepTween::IsAtStart() const {
    return m_Step == 0;
}
bool CStepTween::IsAtEnd() const {
    return m_Step == _LastStep();
}
int32_t CStepTween::GetFrom() const {
    return m_From;
}
int32_t CStepTween::GetTo() const {
    return m_To;
}
int32_t CStepTween::GetSteps() const {
    return m_Steps;
}

int32_t CStepTween::_LastStep() const {
    return StepCount(m_Steps);
}

void CStepTween::_Recompute() {
    const int32_t last = _LastStep();
    // A step beyond the count lands on the end, so SetStep(99) on a 4-step tween gives step 4 and
    // the to value.
    m_Step = std::clamp(m_Step, 0, last);
    m_Value = m_Step == 0 ? m_From : m_Step == last ? m_To : Compute(m_Step);
}

void CCounterTween::Start(int32_t from, int32_t to, int32_t steps) {
    m_From = from;
    m_To = to;
    // The count keeps its sign (GetSteps reports it); the step still runs over its size.
    m_Steps = steps == 0 ? 1 : steps;
    SetStep(0);
}

int32_t CCounterTween::Compute(int32_t step) const {
    return step;
}

int32_t CLinearTween::Compute(int32_t step) const {
    // 64-bit so that wide ranges do not overflow; C++ division truncates toward zero.
    return int32_t(m_From + (int64_t(m_To) - m_From) * step / m_Steps);
}

void CCurveTween::Start(int32_t from, int32_t to, int32_t steps) {
    const int32_t n = StepCount(steps);
    m_Reversed = steps < 0;
    m_Base = m_Reversed ? to : from;
    const int32_t other = m_Reversed ? from : to;
    // k makes the curve reach the other end at step n. For example, quad 0 to 100 over 4 steps
    // gives k = 100 / 16 = 6.25, and 25 at step 2.
    m_K = (double(other) - double(m_Base)) / _Curve(n);
    CStepTween::Start(from, to, n);
}

int32_t CCurveTween::Compute(int32_t step) const {
    // Mirrored example: quad 0 to 100 with steps -4 gives base 100 and k -6.25; step 1 uses t 3,
    // so 9 x -6.25 + 100 = 43.75, truncated to 43.
    const int32_t t = m_Reversed ? m_Steps - step : step;
    return Truncate(_Curve(t) * m_K + m_Base);
}

double CLogTween::_Curve(double t) const {
    return std::log(t + 1.0);
}

void CSineTween::Start(int32_t from, int32_t to, int32_t steps) {
    m_Reversed = steps < 0;
    CStepTween::Start(from, to, steps);
}

int32_t CSineTween::Compute(int32_t step) const {
    const double n = m_Steps;
    if (m_Reversed)
        return Truncate(m_To + std::sin((n - step) * 90.0 / n * kDegree) * (double(m_From) - m_To));
    return Truncate(m_From + std::sin(step * 90.0 / n * kDegree) * (double(m_To) - m_From));
}
