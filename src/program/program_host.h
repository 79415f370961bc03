// The host the program runs on: the SDL2 desktop window, or the headless host on its
// virtual clock. Installed as the process's host for the object's lifetime.
#pragma once

#include <memory>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/sdl/sdl_host.h"

class CProgramHost {
public:
    struct Options {
        bool headless = false;
        int scale = 1;
        int depth = 0;  // emulated desktop depth; 0 keeps the host's
        std::string inputScript;  // headless only
    };

    CProgramHost() = default;
    ~CProgramHost();
    CProgramHost(const CProgramHost&) = delete;
    CProgramHost& operator=(const CProgramHost&) = delete;

    // False (with a message on stderr) when an option cannot be honoured.
    bool Open(const Options& options);
    // Lets the window thread drive virtual time: the main thread only waits.
    void HandClockToWindowThread();
    // Writes what the window shows as a PNG file.
    bool SaveScreenshot(WindowHandle window, const std::string& path);
    platform::Host& Get();

private:
    std::unique_ptr<platform::HeadlessHost> m_Headless;
    std::unique_ptr<platform::SdlHost> m_Sdl;
};
