// korvane-demo: builds the bundled demo game's data from the sources in demo/.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>

#include "demo_build.h"
#include "demo_icon.h"

// With --icons the program writes only the icons; otherwise it needs both --source and --out and
// runs the whole build. It exits 0 on success, 1 when the chosen task fails, and 2 when a required
// option is missing; CLI11_PARSE returns its own code for bad arguments.
int main(int argc, char** argv) {
    SDemoOptions options;
    std::string icons;
    CLI::App cli{
        "Builds the demo game's data folder (loose files) and its packed form from demo/, "
        "or the game's application icons.",
        "korvane-demo"};
    cli.set_version_flag("--version", "korvane-demo 1.01");
    CLI::Option* icon = cli.add_option(
        "--icons", icons, "Write only the application icon, DIR/<size>x<size>/apps/korvane.png");
    // excludes(icon) makes CLI11 reject --source or --out when given together with --icons.
    cli.add_option("--source", options.source, "The demo sources (the repository's demo/ folder)")
        ->check(CLI::ExistingDirectory)
        ->excludes(icon);
    cli.add_option("--out", options.loose, "Data folder to write (replaced whole)")->excludes(icon);
    cli.add_option("--packed", options.packed, "Packed data folder to write (replaced whole)");
    cli.add_option("--jobs", options.jobs, "Work in this many threads")->check(CLI::Range(1, 64));
    cli.add_flag("--verbose", options.verbose, "Say how long the build took");
    CLI11_PARSE(cli, argc, argv);
    if (!icons.empty()) {
        std::string error;
        if (WriteIcons(icons, error)) return 0;
        std::fprintf(stderr, "korvane-demo: %s\n", error.c_str());
        return 1;
    }
    // This is checked by hand rather than marked required, so that --icons alone still parses.
    if (options.source.empty() || options.loose.empty()) {
        std::fprintf(stderr, "korvane-demo: --source and --out are required (see --help)\n");
        return 2;
    }

    // The clock starts before the CDemoBuild constructor, so the reported time covers it as well
    // as Run.
    const auto start = std::chrono::steady_clock::now();
    CDemoBuild build(options);
    if (!build.Run()) return 1;
    if (options.verbose) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("korvane-demo: %s built in %.1f s\n", options.loose.c_str(), seconds);
    }
    return 0;
}
