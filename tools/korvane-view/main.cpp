// korvane-view: loads a picture through the engine (loose file, packed file or archive,
// BMP with its alpha file or PNG) and shows it in a window through the engine's
// presentation, or writes what the engine drew as a PNG file, so pictures can be checked
// by eye at each desktop depth.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/dirty_surface.h"
#include "graphics/presenter.h"
#include "platform/clock.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/png_writer.h"
#include "platform/sdl/sdl_host.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "view_picture.h"

namespace {

struct Options {
    std::string image;
    int depth = 32;
    std::string output;
    bool colorKey = false;
    int scale = 1;
};

// Writes the list's drawing at the picture's size as 24-bit PNG.
int WritePng(CViewPicture& picture, const Options& options) {
    const SIZE size = picture.GetSize();
    CDirtySurface canvas;
    if (!canvas.Create(size.cx, size.cy, options.depth)) {
        std::fprintf(stderr, "korvane-view: cannot make a %d x %d canvas\n", size.cx, size.cy);
        return 1;
    }
    picture.GetList().DrawDirty(&canvas);
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(size.cx) * size_t(size.cy) * 3);
    for (int32_t y = 0; y < size.cy; ++y) {
        for (int32_t x = 0; x < size.cx; ++x) {
            const COLORVALUE pixel = canvas.GetPixel(x, y);
            rgb.push_back(uint8_t(pixel >> 16));
            rgb.push_back(uint8_t(pixel >> 8));
            rgb.push_back(uint8_t(pixel));
        }
    }
    return platform::WritePngRgb(options.output, rgb, size.cx, size.cy) ? 0 : 1;
}

LRESULT ViewProcedure(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    platform::Host& host = platform::GetHost();
    auto* presenter = static_cast<CPresenter*>(host.GetUserData(window));
    if (presenter && presenter->OnMessage(window, message, wParam, lParam)) return 0;
    if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == 'Q')) {
        host.PostMessage(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return host.DefWindowProc(window, message, wParam, lParam);
}

// Shows the picture until the window is closed (Escape or Q closes it too).
int ShowWindow(CViewPicture& picture, const Options& options) {
    platform::Host& host = platform::GetHost();
    platform::WindowDesc desc;
    desc.title = platform::Utf8ToSjis("korvane-view: " + options.image);
    const SIZE size = picture.GetSize();
    desc.clientWidth = std::max(size.cx, 64);
    desc.clientHeight = std::max(size.cy, 64);
    desc.procedure = &ViewProcedure;
    const WindowHandle window = host.CreateWindow(desc);
    if (!window) {
        std::fprintf(stderr, "korvane-view: no window could be opened\n");
        return 1;
    }
    {
        CPresenter presenter(window);
        host.SetUserData(window, &presenter);
        CDirtySurface& backBuffer = presenter.GetBackBuffer();
        while (host.IsWindow(window)) {
            host.PumpMessages();
            if (!host.IsWindow(window)) break;
            picture.GetList().DrawDirty(&backBuffer);
            if (presenter.Update() != 1) picture.GetList().Invalidate();
            platform::GetClock().Sleep(16);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Shows a picture as the Korvane engine loads and draws it.", "korvane-view"};
    cli.add_option("image", options.image,
                   "Picture to show: a name the game would use (found loose or in an archive "
                   "under the current folder) or a path")
        ->required();
    cli.add_option("--depth", options.depth, "Colour depth to load and draw at")
        ->check(CLI::IsMember({15, 16, 24, 32}));
    cli.add_option("-o,--output", options.output,
                   "Write the drawn picture as this PNG file instead of showing it");
    cli.add_flag("--key", options.colorKey,
                 "Draw with the colour key on (pure green is transparent)");
    cli.add_option("--scale", options.scale, "Window size as a multiple of the picture's")
        ->check(CLI::Range(1, 8));
    CLI11_PARSE(cli, argc, argv);

    std::unique_ptr<platform::HostBase> host;
    if (options.output.empty()) {
        platform::SdlHostOptions sdlOptions;
        sdlOptions.scale = options.scale;
        host = std::make_unique<platform::SdlHost>(sdlOptions);
    } else {
        host = std::make_unique<platform::HeadlessHost>(false);
    }
    host->SetDesktopBitsPerPixel(options.depth);
    platform::SetHost(host.get());

    int result = 1;
    {
        CViewPicture picture;
        // The window draws at the desktop's depth (15 bits is reported as 16); a PNG file is
        // drawn at exactly the depth asked for.
        const int depth = options.output.empty() ? 0 : options.depth;
        if (!picture.Load(platform::Utf8ToSjis(options.image), depth, options.colorKey)) {
            std::fprintf(stderr, "korvane-view: %s cannot be loaded as a picture\n",
                         options.image.c_str());
        } else {
            std::printf("%s: %s\n", options.image.c_str(), picture.Describe().c_str());
            result =
                options.output.empty() ? ShowWindow(picture, options) : WritePng(picture, options);
        }
    }
    platform::SetHost(nullptr);
    return result;
}
