// Korvane: the game program. The command line picks the host (a desktop window, or the
// headless host for tests and servers) and run limits; then the main thread starts the
// game's application, which runs everything on its window thread, and waits for it.
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/program_args.h"
#include "app/single_instance.h"
#include "app/thread_registry.h"
#include "file/player_settings.h"
#include "game/game_app.h"
#include "graphics/blend_tables.h"
#include "platform/app_paths.h"
#include "platform/end_signals.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/process_memory.h"
#include "platform/text/encoding.h"
#include "platform/video/ffmpeg_video_decoder.h"
#include "program/command_line.h"
#include "program/demo_data.h"
#include "program/player_extras.h"
#include "program/program_host.h"
#include "program/run_observer.h"
#include "script/script_tool_link_shm.h"
#include "tool_cli.h"

namespace {

// One copy per installation, as the game has always done; headless runs one per data and
// save folder.
std::string InstanceName(const std::string& executable, bool headless) {
    if (!headless) return executable;
    std::error_code error;
    const std::filesystem::path save =
        std::filesystem::weakly_canonical(platform::GetSaveFolder(), error);
    return CSingleInstance::HeadlessName(executable, std::filesystem::current_path(error).string(),
                                         save.string());
}

platform::ScaleMode ScaleModeOf(const SPlayerSettings& settings) {
    switch (settings.scale) {
        case SPlayerSettings::kScaleInteger:
            return platform::ScaleMode::Integer;
        case SPlayerSettings::kScaleSmooth:
            return platform::ScaleMode::Smooth;
        default:
            return platform::ScaleMode::Sharp;
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::KeepLargeBuffersMapped();
    CommandLine options;
    if (auto done = ParseCommandLine(argc, argv, options)) return *done;

    platform::LogLevel level = platform::LogLevel::Warning;
    platform::ParseLogLevel(options.logLevel, level);
    platform::SetLogLevel(level);

    // The executable's own path is taken before the working folder changes.
    const std::string executable = platform::ExecutablePath(argv[0]);
    if (options.dataFolder.empty()) {
        // No data folder given: the bundled demo, in the build tree or installed.
        const SDemoData demo =
            FindDemoData(executable, KORVANE_INSTALLED_DATA, platform::GetUserDataFolder());
        options.dataFolder = demo.dataFolder;
        if (options.saveFolder.empty()) options.saveFolder = demo.saveFolder;
    }
    if (!PrepareRun(options)) return tool::kExitFailure;
    if (!options.dataFolder.empty()) {
        std::error_code error;
        std::filesystem::current_path(options.dataFolder, error);
        if (error) return tool::Error(options.dataFolder, error.message());
    }
    if (!options.saveFolder.empty()) platform::SetSaveFolder(options.saveFolder);
    // The player's own settings: a damaged file means defaults (logged), never a failed start.
    CPlayerSettings settings(platform::GetSaveFolder());
    (void)settings.Load();
    options.host.scaleMode = ScaleModeOf(settings.Get());

    const std::string instanceName = InstanceName(executable, options.host.headless);
    CSingleInstance instance(platform::Utf8ToSjis(instanceName));
    if (!instance.IsFirstInstance()) {
        tool::Error(options.host.headless ? std::filesystem::current_path().string() : executable,
                    options.host.headless
                        ? "another copy of the game runs on this data and save folder"
                        : "another copy of the game is running");
        return kExitAnotherCopy;
    }

    options.run.playSound = platform::Utf8ToSjis(options.playSound);

    // SIGTERM, SIGHUP and SIGINT close the window, and the game saves as at a normal exit.
    platform::InstallEndSignalHandlers();
    CProgramHost host;
    if (!host.Open(options.host)) return tool::kExitFailure;
    platform::InstallFfmpegVideoDecoder();

    // The game sees its arguments in its own code page, the program path first.
    std::vector<std::string> arguments{platform::Utf8ToSjis(argv[0])};
    for (const std::string& argument : options.gameArguments) {
        arguments.push_back(platform::Utf8ToSjis(argument));
    }
    CProgramArgs::AddStartupCallback(&BuildBlendTables);
    CProgramArgs programArgs(std::move(arguments));

    // The script tool starts the game with SCRIPT_TOOL_EXECUTE and follows it through the
    // link; any other start leaves the link's block alone.
    CScriptToolLink scriptToolLink;
    scriptToolLink.Start(programArgs.GetArgument(1));

    // Where this copy is installed, for the patch utility.
    platform::WriteAppPaths(platform::UserAppPathsFile(),
                            {executable, std::filesystem::path(executable).parent_path().string()});

    CRunObserver observer(host, options.run);
    CPlayerExtras extras(host, settings, observer);
    {
        CGameApp app(&extras, &scriptToolLink);
        host.HandClockToWindowThread();
        app.Run();
        CThreadRegistry::GetInstance().WaitAll();
    }
    // Every output asked for must be whole: a run that could not write it failed.
    const bool audioWritten = host.FinishAudioFile();
    return observer.ScreenshotsWritten() && audioWritten ? tool::kExitOk : tool::kExitFailure;
}
