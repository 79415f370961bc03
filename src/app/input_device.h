// What the game's keyboard and mouse share: one owned state object that every call goes
// through while it is valid; without a valid state, queries answer false or 0.
#pragma once

#include <cstdint>
#include <memory>

template <typename State>
class CInputDevice {
public:
    CInputDevice() : m_State(std::make_unique<State>()) {}
    virtual ~CInputDevice() = default;

    bool Update() { return IsValid() && m_State->Update(); }
    void LockMs(uint32_t milliseconds) {
        if (IsValid()) m_State->LockMs(milliseconds);
    }
    void LockFrames(uint32_t frames) {
        if (IsValid()) m_State->LockFrames(frames);
    }
    bool IsLocked() const { return IsValid() && m_State->IsLocked(); }
    bool IsValid() const { return m_State && m_State->IsValid(); }

protected:
    // The state's answer, or the empty one without a valid state.
    template <typename Result, typename... Args>
    Result _Ask(Result (State::*query)(Args...) const, Args... args) const {
        return IsValid() ? (m_State.get()->*query)(args...) : Result{};
    }

    std::unique_ptr<State> m_State;
};
