// Korvane: the game program. The command line picks the host (a desktop window, or the
// headless host for tests and servers) and run limits; then the main thread starts the
// game's application, which runs everything on its window thread, and waits for it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/program_args.h"
#include "app/single_instance.h"
#include "app/thread_registry.h"
#include "game/game_app.h"
#include "graphics/blend_tables.h"
#include "platform/app_paths.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "platform/video/ffmpeg_video_decoder.h"
#include "program/demo_data.h"
#include "program/program_host.h"
#include "program/run_observer.h"
#include "script/script_tool_link_shm.h"

namespace {

struct CommandLine {
    std::string dataFolder;
    std::string saveFolder;
    std::string logLevel = "warning";
    std::string playSound;
    std::vector<std::string> gameArguments;
    CProgramHost::Options host;
    CRunObserver::Options run;
};

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    CLI::App cli{"Korvane, a visual novel.", "korvane"};
    cli.set_version_flag("--version", CGameApp::kTitle);
    cli.add_option(
           "--data", options.dataFolder,
           "Working folder holding the game's data (default: the current folder, or the "
           "demo data beside the program in the build tree when the current folder has none)")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--headless", options.host.headless,
                 "Run without a display, on a virtual clock (same input, same frames)");
    cli.add_option("--input", options.host.inputScript,
                   "Input script played by the headless host (see docs/input-script.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--audio-out", options.host.audioOut,
                   "Headless: write everything the sound mixer plays to this WAV file");
    cli.add_option("--frames", options.run.frames, "End after this many frames, without asking")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.run.screenshot, "Write the last frame as a PNG file");
    cli.add_option("--screenshot-every", options.run.screenshotEvery,
                   "With --screenshot: also every N frames, as NAME_FRAME.png")
        ->check(CLI::PositiveNumber);
    cli.add_option("--depth", options.host.depth, "Colour depth of the (emulated) desktop")
        ->check(CLI::IsMember({16, 24, 32}));
    cli.add_flag("--fullscreen", options.run.fullScreen, "Start in full screen");
    cli.add_flag("--show-stats", options.run.showStatistics,
                 "Draw frame rate and frame times at the top left");
    cli.add_option("--scale", options.host.scale, "Window size as a multiple of 800 x 600")
        ->check(CLI::Range(1, 8));
    cli.add_option("--play", options.playSound,
                   "Play this sound once on music channel 0 at full volume when the game has "
                   "started (a resource name such as se\\se_234.ogg, or a file in the data "
                   "folder); with --audio-out or SDL_AUDIODRIVER=disk it checks the sound path");
    cli.add_option("--start-scene", options.run.startScene,
                   "Start at this scene instead of the boot sequence (a developer aid; 16 "
                   "starts a new story)")
        ->check(CLI::Range(1, 20));
    cli.add_option("--log-level", options.logLevel, "Diagnostics written to stderr")
        ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
    cli.add_option("--save-dir", options.saveFolder,
                   "Folder for the saves (default: the working folder's save folder)");
    cli.add_option("arguments", options.gameArguments,
                   "Arguments for the game: SCRIPT_TOOL_EXECUTE starts in script-tool mode");
    CLI11_PARSE(cli, argc, argv);

    platform::LogLevel level = platform::LogLevel::Warning;
    platform::ParseLogLevel(options.logLevel, level);
    platform::SetLogLevel(level);

    // The executable's own path is taken before the working folder changes.
    const std::string executable = platform::ExecutablePath(argv[0]);
    if (options.dataFolder.empty()) {
        const SDemoData demo = FindDemoData(executable);
        options.dataFolder = demo.dataFolder;
        if (options.saveFolder.empty() && !demo.saveFolder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(demo.saveFolder, error);
            options.saveFolder = demo.saveFolder;
        }
    }
    if (!options.dataFolder.empty()) {
        std::error_code error;
        std::filesystem::current_path(options.dataFolder, error);
        if (error) {
            std::fprintf(stderr, "korvane: cannot enter the data folder %s: %s\n",
                         options.dataFolder.c_str(), error.message().c_str());
            return 1;
        }
    }
    if (!options.saveFolder.empty()) platform::SetSaveFolder(options.saveFolder);

    options.run.playSound = platform::Utf8ToSjis(options.playSound);

    CProgramHost host;
    if (!host.Open(options.host)) return 1;
    platform::InstallFfmpegVideoDecoder();

    // The game sees its arguments in its own code page, the program path first.
    std::vector<std::string> arguments{platform::Utf8ToSjis(argv[0])};
    for (const std::string& argument : options.gameArguments) {
        arguments.push_back(platform::Utf8ToSjis(argument));
    }
    CProgramArgs::AddStartupCallback(&BuildBlendTables);
    CProgramArgs programArgs(std::move(arguments));

    // The script tool starts the game with SCRIPT_TOOL_EXECUTE and follows it through the
    // link; without it the link only tells a tool that a game is there.
    CScriptToolLink scriptToolLink;
    scriptToolLink.Start(programArgs.GetArgument(1));

    CSingleInstance instance(platform::Utf8ToSjis(executable));
    if (!instance.IsFirstInstance()) {
        KLOG_INFO("another instance is running; this one ends");
        CThreadRegistry::GetInstance().StopAll();
        return 0;
    }

    // Where this copy is installed, for the patch utility.
    platform::WriteAppPaths(platform::UserAppPathsFile(),
                            {executable, std::filesystem::path(executable).parent_path().string()});

    CRunObserver observer(host, options.run);
    {
        CGameApp app(&observer, &scriptToolLink);
        host.HandClockToWindowThread();
        app.Run();
        CThreadRegistry::GetInstance().WaitAll();
    }
    return observer.ScreenshotsWritten() ? 0 : 1;
}
