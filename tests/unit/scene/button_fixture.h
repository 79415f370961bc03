// What the button tests share: a headless host for the cursor, a five-look image strip
// and a listener that writes down what it is told.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "scene/button.h"

namespace button_test {

constexpr int32_t kCellW = 20;
constexpr int32_t kCellH = 10;

// The colour value of the look of state i in the strip.
constexpr COLORVALUE LookColor(int state) {
    return 0x102030u * COLORVALUE(state + 1);
}

// A vertical strip of five cells of kCellW x kCellH, cell i filled with LookColor(i).
inline bool MakeStrip(CSurface& surface, int bpp = 32) {
    if (!surface.Create(kCellW, kCellH * 5, bpp)) return false;
    for (int state = 0; state < 5; ++state) {
        const COLORVALUE c = LookColor(state);
        surface.Fill(MakeColorRef(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)), 0, state * kCellH,
                     kCellW, (state + 1) * kCellH);
    }
    return true;
}

// Writes "<name> pressed|released|hovered" per call and runs `onCall` after writing.
class RecordingListener : public IButtonListener {
public:
    RecordingListener(std::vector<std::string>& log, std::string name = "")
        : m_Log(log), m_Name(std::move(name)) {}
    void OnPressed(CButton* button) override { _Note("pressed", button); }
    void OnReleased(CButton* button) override { _Note("released", button); }
    void OnHovered(CButton* button) override { _Note("hovered", button); }

    std::function<void(const std::string& what, CButton* button)> onCall;

private:
    void _Note(const std::string& what, CButton* button) {
        m_Log.push_back(m_Name.empty() ? what : m_Name + " " + what);
        if (onCall) onCall(what, button);
    }
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// A headless host without a window: the cursor's screen and client coordinates coincide.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() { platform::SetHost(&m_Host); }
    ~ButtonTest() override { platform::SetHost(nullptr); }

    void SetCursor(int32_t x, int32_t y) { m_Host.SetCursorPos(x, y); }
    // Takes what was written so far and starts a new log.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> taken;
        taken.swap(m_Log);
        return taken;
    }

    platform::HeadlessHost m_Host;
    std::vector<std::string> m_Log;
};

}  // namespace button_test
