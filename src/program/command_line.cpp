/*
 * Reads korvane's command line into a CommandLine and checks paths before the game starts.
 * ParseCommandLine declares each option with its range or allowed values. It then refuses --input
 * and --audio-out without --headless and turns every path option into an absolute path. PrepareRun
 * runs later, once the caller may have filled in the data and save folders. It checks the data
 * folder, reads the input script, makes and checks the save folder, and checks the screenshot's
 * folder. At the first failure it reports and returns false.
 */
#include "program/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "file/player_settings.h"
#include "tool_cli.h"
#include "tool_files.h"

namespace fs = std::filesystem;

namespace {

// A path named on the command line, taken from the folder the program started in.
void MakeAbsolute(std::string& path) {
    // An empty path means the option was not given, and a standard-stream name such as "-" must
    // stay as typed. When fs::absolute fails, the path is left relative. For example,
    // "shots/../out.png" started from /home/p becomes "/home/p/out.png".
    if (path.empty() || tool::IsStandardStream(path)) return;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (!error) path = absolute.lexically_normal().string();
}

// Reports the path with the system's message for the errno value.
bool Refuse(const std::string& path, int error) {
    return tool::Fail(path, std::strerror(error));
}

// True when `folder` is a folder; otherwise reported against `shown`.
bool IsFolder(const std::string& folder, const std::string& shown) {
    struct stat info;
    // errno is read straight after stat fails, before any other call can change it. stat follows
    // links, so a link to a folder counts as a folder.
    if (stat(folder.c_str(), &info) != 0) return Refuse(shown, errno);
    return S_ISDIR(info.st_mode) || Refuse(shown, ENOTDIR);
}

bool IsWritableFolder(const std::string& folder, const std::string& shown) {
    // Making a file in a folder needs both write and search permission on it. Because of &&,
    // access runs only on a folder that exists, and its errno is what gets reported.
    return IsFolder(folder, shown) &&
           (access(folder.c_str(), W_OK | X_OK) == 0 || Refuse(shown, errno));
}

// The save folder: made when it is missing, and writable.
bool CheckSaveFolder(const std::string& folder) {
    std::error_code error;
    // create_directories returns false both on error and when it made nothing, for example when
    // another process created the folder first. Only a set error counts as failure; in every other
    // case the folder then goes through the writability check.
    if (!fs::exists(folder, error) && !fs::create_directories(folder, error) && error)
        return tool::Fail(folder, error.message());
    return IsWritableFolder(folder, folder);
}

// A file the program will write whole (through a temporary file beside it): its folder must
// be there and writable, and the name must not be a folder.
bool CheckOutputFile(const std::string& path) {
    if (fs::is_directory(path)) return Refuse(path, EISDIR);
    // The path is already absolute, so its parent is the real folder: "/tmp/shot.png" checks
    // "/tmp" but reports against "/tmp/shot.png".
    return IsWritableFolder(fs::path(path).parent_path().string(), path);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& options) {
    CLI::App cli{"Korvane, a visual novel."};
    tool::Configure(cli, "korvane", true);
    cli.add_option("--data", options.dataFolder,
                   "Working folder holding the game's data (default: the current folder; when "
                   "it holds none, the demo game beside the program in the build tree or the "
                   "installed one, share/korvane/data)");
    cli.add_flag("--headless", options.host.headless,
                 "Run without a display, on a virtual clock (same input, same frames)");
    cli.add_option("--input", options.inputFile,
                   "Input script played by the headless host, - for standard input (see "
                   "docs/input-script.md)");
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
    cli.add_option("--renderer", options.host.renderer,
                   "How the window is drawn: gpu (SDL's renderer), software (the window's own "
                   "surface, no GL) or auto (the GPU where the display has direct rendering)")
        ->check(CLI::IsMember({"auto", "gpu", "software"}));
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
                   "Folder for the saves (default: the working folder's save folder; for the "
                   "installed demo game, or when the data folder cannot be written, "
                   "$XDG_DATA_HOME/korvane/save)");
    // Positional words after the options go to the game unchanged.
    cli.add_option("arguments", options.gameArguments,
                   "Arguments for the game: SCRIPT_TOOL_EXECUTE starts in script-tool mode");
    cli.footer(std::string("\nPlayer settings, in ") + CPlayerSettings::kFileName +
               " in the save folder:\n" + DescribePlayerSettings() +
               "\nKeys: Alt+Enter or F11 full screen, F12 or Print Screen screenshot, V reads "
               "aloud.");
    // tool::Parse gives an exit code when the program should end now, for help, version or a usage
    // error.
    if (auto done = tool::Parse(cli, argc, argv)) return done;
    // This check runs after parsing because the flags may come in any order.
    if (!options.host.headless && (!options.inputFile.empty() || !options.host.audioOut.empty()))
        return tool::UsageError(
            "--input and --audio-out work on the headless host only (add "
            "--headless)");
    // These are pointers to the fields, so each path is rewritten in place. playSound and
    // gameArguments are not in the list: they are resource names or game text and stay as typed.
    for (std::string* path : {&options.dataFolder, &options.saveFolder, &options.inputFile,
                              &options.host.audioOut, &options.run.screenshot})
        MakeAbsolute(*path);
    return std::nullopt;
}

// Steps run in a fixed order and stop at the first failure, so a missing data folder means the
// input script is never read. options is non-const because the script is stored in
// options.host.inputScript.
bool PrepareRun(CommandLine& options) {
    if (!options.dataFolder.empty() && !IsFolder(options.dataFolder, options.dataFolder))
        return false;
    if (!options.inputFile.empty() && !tool::ReadInput(options.inputFile, options.host.inputScript))
        return false;
    // The save folder may be created here even when the screenshot check below then fails.
    if (!options.saveFolder.empty() && !CheckSaveFolder(options.saveFolder)) return false;
    if (!options.run.screenshot.empty() && !CheckOutputFile(options.run.screenshot)) return false;
    return true;
}
