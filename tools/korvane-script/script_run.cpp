/*
 * Starts the game on one script and echoes each command the game reports while it runs. RunScript
 * resolves the data folder and the game program, and turns the script argument into the path the
 * game is asked to load. It opens the shared link with that request before the child starts, then
 * switches into the data folder so the game and the printer both read scripts from there. It then
 * polls the link every 2 ms, feeding reports to CReportPrinter until the child ends, and returns
 * the child's exit code.
 */
#include "script_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/child_process.h"
#include "platform/executable_path.h"
#include "platform/text/encoding.h"
#include "report_printer.h"
#include "script/script_tool_block.h"
#include "script_tool_client.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCannotRun = 2;
constexpr auto kPollInterval = std::chrono::milliseconds(2);

int Fail(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "korvane-script: %s: %s\n", file.c_str(), reason.c_str());
    return kCannotRun;
}

// What the game is asked to load: a file inside the data folder by its name there, a file
// elsewhere by its full path, anything else as written (a resource name, perhaps packed).
std::string RequestedPath(const std::string& script, const fs::path& dataFolder) {
    std::error_code error;
    // A name that is not an existing file is passed on unchanged apart from its encoding.
    if (!fs::is_regular_file(script, error)) return platform::Utf8ToSjis(script);
    const fs::path full = fs::weakly_canonical(fs::absolute(script), error);
    const fs::path inside = full.lexically_relative(dataFolder);
    // A file inside the data folder goes as its relative path, e.g. /g/data/scene/a.txt with data
    // folder /g/data becomes scene\a.txt. A path that leaves the folder through ".." goes as the
    // full path, with its slashes kept.
    std::string path = !inside.empty() && *inside.begin() != ".." ? inside.string() : full.string();
    if (path != full.string()) {
        for (char& c : path)
            if (c == '/') c = '\\';
    }
    return platform::Utf8ToSjis(path);
}

// The game beside this tool (an installation), else where the build tree puts it
// (build/<preset>/tools/korvane-script/ and build/<preset>/src/).
std::string FindGame() {
    const fs::path folder = fs::path(platform::ExecutablePath(nullptr)).parent_path();
    const fs::path beside = folder / "korvane";
    const fs::path built = folder.parent_path().parent_path() / "src" / "korvane";
    std::error_code error;
    // The build-tree copy is chosen only when nothing is beside the tool and the built program
    // exists. Otherwise the path beside the tool is returned even if it is missing, and the X_OK
    // check in RunScript reports it.
    return (fs::exists(beside, error) || !fs::exists(built, error) ? beside : built).string();
}

}  // namespace

int RunScript(const RunOptions& options) {
    std::error_code error;
    const fs::path dataFolder = fs::weakly_canonical(
        fs::absolute(options.dataFolder.empty() ? "." : options.dataFolder), error);
    if (error || !fs::is_directory(dataFolder))
        return Fail(options.dataFolder, "no such data folder");
    const std::string game =
        !options.game.empty() ? fs::absolute(options.game).string() : FindGame();
    if (::access(game.c_str(), X_OK) != 0)
        return Fail(game, "the game program is not there (give it with --game)");

    CScriptToolClient::Request request;
    const std::string path = RequestedPath(options.script, dataFolder);
    // Checked after conversion to SJIS, so the limit counts encoded bytes, not UTF-8 ones.
    if (path.size() >= script_tool::kPathField)
        return Fail(options.script, "the link carries paths of at most 259 bytes");
    (options.flow ? request.flow : request.scene) = path;
    // Only the path field that matches runMode is filled.
    request.runMode = options.flow ? 1 : 0;

    CScriptToolClient link;
    std::string problem;
    if (!link.Open(request, problem)) return Fail(script_tool::LinkMappingName(), problem);

    // The game finds its scripts in its data folder, and so does the printer.
    fs::current_path(dataFolder, error);
    if (error) return Fail(dataFolder.string(), error.message());
    std::vector<std::string> arguments{game, script_tool::kExecuteArgument, "--data",
                                       dataFolder.string()};
    arguments.insert(arguments.end(), options.gameArguments.begin(), options.gameArguments.end());
    platform::ChildProcess child;
    if (!child.Start(arguments)) return Fail(game, "cannot be started");

    CReportPrinter printer(stdout);
    std::vector<script_tool::JournalEntry> reports;
    CScriptToolClient::GameState state;
    uint64_t lost = 0, lostTotal = 0, shown = 0;
    int code = 0;
    for (bool ended = false; !ended;) {
        // ended is read before polling, so reports written just before the game exits are still
        // collected in one final pass.
        ended = child.HasEnded(code);  // a last look at the journal follows the end
        if (link.Poll(reports, lost, state)) {
            lostTotal += lost;
            shown += reports.size();
            for (const script_tool::JournalEntry& report : reports) printer.Print(report);
        }
        if (!ended) std::this_thread::sleep_for(kPollInterval);
    }
    if (lostTotal)
        std::fprintf(stderr, "korvane-script: %llu reports came too fast to be shown\n",
                     static_cast<unsigned long long>(lostTotal));
    // startedByTool from the last state read tells whether the game took the request. If it did,
    // but no report was shown or lost, the game loaded no script.
    if (!state.startedByTool) {
        std::fprintf(stderr, "korvane-script: %s: the game did not take the request\n",
                     game.c_str());
    } else if (shown + lostTotal == 0) {
        std::fprintf(stderr,
                     "korvane-script: %s: the game ended without loading a script (is another "
                     "copy of it running?)\n",
                     game.c_str());
    }
    return code;
}
