// korvane-check DATA_DIR: checks that a data folder holds every resource the game names,
// each decodable; lists the files nobody names. Exit 0 when nothing is missing or broken.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_table.h"
#include "platform/log.h"
#include "resource_check.h"

// The built-in inventory text; main parses it unless --inventory names a file, which then replaces
// it whole.
extern const char kInventoryText[];

namespace {

// Exit codes: 1 when the check reports a problem, 2 when the arguments, the inventory or the
// folder cannot be used; main returns 0 otherwise.
constexpr int kExitBroken = 1;
constexpr int kExitUsage = 2;

// Prints the reason and returns the usage exit code, so each caller can end main with return
// Fail(...).
int Fail(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "korvane-check: %s: %s\n", file.c_str(), reason.c_str());
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, inventoryFile;
    bool quiet = false;
    CLI::App cli{
        "Checks a Korvane data folder: every picture, sound, script and list file the game names "
        "must be there under that exact name and decode; files nobody names are listed as unused.",
        "korvane-check"};
    cli.set_version_flag("--version", "korvane-check 1.01");
    cli.add_option("DATA_DIR", dataDir, "The data folder (loose files, packed files, or both)")
        ->required();
    cli.add_option(
        "--inventory", inventoryFile,
        "Table of the fixed names the screens load (default: the built-in demo/inventory.txt)");
    cli.add_flag("-q,--quiet", quiet, "Do not list unused files");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11's exit prints the help, the version or the parse error and gives 0 for --help and
        // --version; every other parse failure becomes exit code 2.
        return cli.exit(e) == 0 ? 0 : kExitUsage;
    }
    std::string text = kInventoryText;
    if (!inventoryFile.empty()) {
        std::ifstream in(inventoryFile);
        if (!in) return Fail(inventoryFile, "cannot read");
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    std::vector<SInventoryEntry> inventory;
    std::string error;
    if (!ParseInventory(text, inventory, error))
        return Fail(inventoryFile.empty() ? "inventory" : inventoryFile, error);
    std::error_code fsError;
    // Made absolute before the chdir below, so the path handed to Run still names the data folder
    // once the current folder has changed.
    const std::string absolute = std::filesystem::absolute(dataDir, fsError).string();
    if (fsError || !std::filesystem::is_directory(absolute)) return Fail(dataDir, "not a folder");
    // The engine's loaders open resources relative to the current folder, so the check must run
    // from inside the data folder.
    if (chdir(absolute.c_str()) != 0) return Fail(dataDir, "cannot enter the folder");
    // The engine's loaders log their own failures; the report below says it once per name.
    platform::SetLogLevel(platform::LogLevel::Error);

    CResourceCheck check(std::move(inventory));
    const SCheckReport report = check.Run(absolute);
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "korvane-check: %s\n", problem.c_str());
    if (!quiet)
        for (const std::string& name : report.unused) std::printf("unused: %s\n", name.c_str());
    std::printf("%zu resources checked, %zu problems, %zu unused files\n", report.checked,
                report.problems.size(), report.unused.size());
    // Unused files alone do not fail the run; only problems give exit code 1.
    return report.problems.empty() ? 0 : kExitBroken;
}
