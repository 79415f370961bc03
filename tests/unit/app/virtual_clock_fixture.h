// Installs a virtual clock for the test, so that sleeps and timed waits are exact.
#pragma once

#include <gtest/gtest.h>

#include "platform/virtual_clock.h"

class VirtualClockFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kStart = 100000;
    void SetUp() override { platform::SetClock(&m_Clock); }
    void TearDown() override { platform::SetClock(nullptr); }
    uint32_t Now() { return m_Clock.Now(); }

    platform::VirtualClock m_Clock{kStart};
};
