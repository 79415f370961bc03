// Shows a black 800 x 600 frame at the desktop's depth each frame, so that the window shows
// and headless screenshots work. It stands where the presenter (CPresenter) goes: the game
// loop calls its Update at the point the presenter's Update belongs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/messages.h"

class CBlankPresenter {
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    explicit CBlankPresenter(WindowHandle window) : m_Window(window) {}

    // 1 when the frame reached the window, 0 otherwise (the caller then rebuilds the frame).
    int Update();

private:
    WindowHandle m_Window;
    int m_Depth = 0;
    std::vector<uint8_t> m_Pixels;
};
