// korvane-view: loads a picture through the engine (loose file, packed file or archive,
// BMP with its alpha file or PNG) and shows it in a window through the engine's
// presentation, or writes what the engine drew as a PNG file, so pictures can be checked
// by eye at each desktop depth.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/dirty_surface.h"
#include "graphics/image_decoder.h"
#include "graphics/presenter.h"
#include "platform/clock.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/png_writer.h"
#include "platform/sdl/sdl_host.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "tool_cli.h"
#include "tool_files.h"
#include "view_picture.h"

namespace {

// An empty output means the picture is shown in a window; depth is limited to 15, 16, 24 or 32 and
// scale to 1 to 8 by the command-line checks.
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
    // The canvas uses the requested depth, matching the depth the picture was loaded at for PNG
    // output.
    CDirtySurface canvas;
    if (!canvas.Create(size.cx, size.cy, options.depth))
        return tool::Error(options.image, "no memory for a " + std::to_string(size.cx) + " x " +
                                              std::to_string(size.cy) + " canvas");
    picture.GetList().DrawDirty(&canvas);
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(size.cx) * size_t(size.cy) * 3);
    for (int32_t y = 0; y < size.cy; ++y) {
        for (int32_t x = 0; x < size.cx; ++x) {
            // Bits 16 to 23, 8 to 15 and 0 to 7 are written in that order. The pixel 0x00336699
            // gives the bytes 0x33, 0x66, 0x99, and anything above bit 23 is dropped.
            const COLORVALUE pixel = canvas.GetPixel(x, y);
            rgb.push_back(uint8_t(pixel >> 16));
            rgb.push_back(uint8_t(pixel >> 8));
            rgb.push_back(uint8_t(pixel));
        }
    }
    std::vector<uint8_t> png;
    if (!platform::EncodePngRgb(rgb, size.cx, size.cy, png))
        return tool::Error(tool::OutputName(options.output), "the picture cannot be encoded");
    // A failed write gives the failure exit code; the message is left to WriteOutput.
    return tool::WriteOutput(options.output, png.data(), png.size()) ? tool::kExitOk
                                                                     : tool::kExitFailure;
}

LRESULT ViewProcedure(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    platform::Host& host = platform::GetHost();
    // The presenter pointer is whatever SetUserData stored; before that it is null and the message
    // goes straight to the default handling.
    auto* presenter = static_cast<CPresenter*>(host.GetUserData(window));
    if (presenter && presenter->OnMessage(window, message, wParam, lParam)) return 0;
    if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == 'Q')) {
        // Escape or Q posts a close request instead of acting at once, so closing follows the same
        // path as the window's own close button.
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
    // Small pictures still get a usable window: a 16 x 16 picture opens a 64 x 64 client area.
    desc.clientWidth = std::max(size.cx, 64);
    desc.clientHeight = std::max(size.cy, 64);
    desc.procedure = &ViewProcedure;
    const WindowHandle window = host.CreateWindow(desc);
    if (!window) return tool::Error("", "no window could be opened");
    {
        CPresenter presenter(window);
        host.SetUserData(window, &presenter);
        CDirtySurface& backBuffer = presenter.GetBackBuffer();
        while (host.IsWindow(window)) {
            host.PumpMessages();
            // Pumping can close and destroy the window, so it is checked again before anything is
            // drawn into it.
            if (!host.IsWindow(window)) break;
            picture.GetList().DrawDirty(&backBuffer);
            // Whenever Update does not return 1, the list is invalidated so the next pass draws it
            // again.
            if (presenter.Update() != 1) picture.GetList().Invalidate();
            // A 16 ms pause per pass keeps the loop from spinning.
            platform::GetClock().Sleep(16);
        }
    }
    return tool::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{
        "Shows a picture as the Korvane engine loads and draws it.\n"
        "Reads BMP (8-bit palette, 24 and 32 bits; uncompressed or bit fields; the "
        "alpha plane from NAME.alp beside it) and PNG (grey, palette, RGB, with or "
        "without alpha; 16-bit channels are cut to 8), " +
        CDecodedImage::SizeLimitText() +
        ", found loose, as a single packed file or in an archive."};
    tool::Configure(cli, "korvane-view");
    cli.add_option("image", options.image,
                   "Picture to show: a name the game would use (found loose or in an archive "
                   "under the current folder) or a path")
        ->required();
    cli.add_option("--depth", options.depth, "Colour depth to load and draw at")
        ->check(CLI::IsMember({15, 16, 24, 32}));
    cli.add_option("-o,--output", options.output,
                   "Write the drawn picture as this PNG file instead of showing it (- for "
                   "standard output)");
    cli.add_flag("--key", options.colorKey,
                 "Draw with the colour key on (pure green is transparent)");
    cli.add_option("--scale", options.scale, "Window size as a multiple of the picture's")
        ->check(CLI::Range(1, 8));
    // Parse yields an exit code when the program should stop here, for example on a command-line
    // error.
    if (auto done = tool::Parse(cli, argc, argv)) return *done;

    // SDL is used only to show a window; writing a PNG uses the headless host, so no display is
    // needed.
    std::unique_ptr<platform::HostBase> host;
    if (options.output.empty()) {
        platform::SdlHostOptions sdlOptions;
        sdlOptions.scale = options.scale;
        auto sdl = std::make_unique<platform::SdlHost>(sdlOptions);
        if (!sdl->OpenDisplay())
            return tool::Error("",
                               "no display to show the picture on (write it as a PNG file "
                               "with -o FILE)");
        host = std::move(sdl);
    } else {
        host = std::make_unique<platform::HeadlessHost>(false);
    }
    // The desktop depth is set before loading, because a window loads at depth 0, which means the
    // desktop's.
    host->SetDesktopBitsPerPixel(options.depth);
    platform::SetHost(host.get());

    int result = tool::kExitFailure;
    {
        CViewPicture picture;
        // The window draws at the desktop's depth (15 bits is reported as 16); a PNG file is
        // drawn at exactly the depth asked for.
        const int depth = options.output.empty() ? 0 : options.depth;
        std::string why;
        if (!picture.Load(platform::Utf8ToSjis(options.image), depth, options.colorKey, why)) {
            // result stays kExitFailure, so a picture that cannot load gives a failing exit code.
            tool::Error(options.image, why);
        } else {
            // The PNG itself may be going to standard output: the description goes to stderr.
            std::fprintf(tool::IsStandardStream(options.output) ? stderr : stdout, "%s: %s\n",
                         options.image.c_str(), picture.Describe().c_str());
            result =
                options.output.empty() ? ShowWindow(picture, options) : WritePng(picture, options);
        }
    }
    // The global host is cleared before the host object itself is destroyed on return.
    platform::SetHost(nullptr);
    return result;
}
