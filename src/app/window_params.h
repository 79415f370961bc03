// How a window is to be created. The defaults make an 800 x 600 client area centred on the
// screen with a caption, system menu and minimise box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

struct CWindowParams {
    std::string m_Title = "Application";  // Shift-JIS
    std::string m_IconPng;                // empty: the built-in icon
    uint32_t m_Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    uint32_t m_ExStyle = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 800;
    int32_t m_Height = 600;
    bool m_Center = true;      // centre the window on the screen
    bool m_ClientSize = true;  // width and height are the client area's
    bool m_FocusAfterCreate = false;
};
