// A headless host (with its virtual clock) installed for one test, and helpers to drive
// the window from the test thread: the test thread creates the window and so drives time.
#pragma once

#include <gtest/gtest.h>

#include <thread>

#include "platform/headless/headless_host.h"
#include "platform/host.h"

class HostFixture : public ::testing::Test {
protected:
    HostFixture() { platform::SetHost(&m_Host); }
    ~HostFixture() override { platform::SetHost(nullptr); }

    // Hands the clock over to whichever thread creates the window next (an application's
    // window thread), so that the test thread's waits do not drive time.
    void ReleaseClock() { m_Host.GetVirtualClock()->SetDriverThread(std::thread::id()); }

    // Input for the next pump.
    void Inject(const platform::InputEvent& event) { m_Host.Inject(m_Host.GetFrame(), event); }
    void Pump() { m_Host.PumpMessages(); }

    static platform::InputEvent Key(uint32_t key, bool down) {
        platform::InputEvent event;
        event.kind = down ? platform::InputEvent::Kind::KeyDown : platform::InputEvent::Kind::KeyUp;
        event.key = key;
        return event;
    }
    static platform::InputEvent Button(int button, bool down, int32_t x = 100, int32_t y = 100) {
        platform::InputEvent event;
        event.kind =
            down ? platform::InputEvent::Kind::ButtonDown : platform::InputEvent::Kind::ButtonUp;
        event.button = button;
        event.x = x;
        event.y = y;
        return event;
    }
    static platform::InputEvent Move(int32_t x, int32_t y) {
        platform::InputEvent event;
        event.kind = platform::InputEvent::Kind::Move;
        event.x = x;
        event.y = y;
        return event;
    }
    static platform::InputEvent Valued(platform::InputEvent::Kind kind, int32_t value) {
        platform::InputEvent event;
        event.kind = kind;
        event.value = value;
        return event;
    }

    platform::HeadlessHost m_Host;
};
