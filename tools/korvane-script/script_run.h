// korvane-script run: starts the game on one script through the script-tool link and prints
// each command as the game executes it, until the game ends.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
    std::string script;      // a file, or a resource name as the game names it (UTF-8)
    std::string dataFolder;  // the game's working folder; empty: the current folder
    bool flow = false;       // the script is a flow script
    std::string game;        // the game program; empty: "korvane" beside this tool (or in
                             // the build tree)
    std::vector<std::string> gameArguments;  // passed on to the game
};

// Exit code: the game's own, or 2 when the run cannot start (no game program, no data
// folder, a script path the link cannot carry, no shared block).
int RunScript(const RunOptions& options);
