// Mendrel: replaces the installed Korvane program with the one that ships beside this
// utility ("data/korvane" in the current folder). The installation is found in the
// machine-wide record, else in the record the game writes when it starts; a folder given on
// the command line wins over both.
#include <CLI/CLI.hpp>
#include <cstdlib>

#include "patch/patch_messages.h"
#include "patch/patcher.h"
#include "platform/app_paths.h"
#include "platform/file_system.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    CPatcher::Options options;
    bool headless = false;
    CLI::App cli{
        "Mendrel, the Korvane patch: puts data/korvane (from the current folder) in place of "
        "the installed game. Exit codes: 0 patched, 1 game not found, 2 game running, "
        "3 replacement missing, unreadable or not a program of this machine, 4 installation "
        "could not be written.",
        "mendrel"};
    cli.set_version_flag("--version", "Mendrel 1.01");
    cli.add_option("FOLDER", options.installFolder,
                   "Installation folder of the game (default: where the game last recorded it)");
    cli.add_flag("--headless", headless,
                 "Write the messages to standard error only, even when a display is there");
    CLI11_PARSE(cli, argc, argv);

    platform::SetLogLevel(platform::LogLevel::Error);
    // MENDREL_MACHINE_RECORD stands in for the machine-wide record (packagers, tests).
    const char* machineRecord = std::getenv("MENDREL_MACHINE_RECORD");
    options.records = {
        machineRecord && *machineRecord ? machineRecord : platform::SystemAppPathsFile(),
        platform::UserAppPathsFile()};
    options.replacement = platform::ResolvePath("data\\korvane");
    CPatchMessages messages(!headless && CPatchMessages::HasDisplay());
    return CPatcher(std::move(options), messages).Run();
}
