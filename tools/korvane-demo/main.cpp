// korvane-demo: builds the bundled demo game's data from the sources in demo/.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>

#include "demo_build.h"

int main(int argc, char** argv) {
    SDemoOptions options;
    CLI::App cli{"Builds the demo game's data folder (loose files) and its packed form from demo/.",
                 "korvane-demo"};
    cli.set_version_flag("--version", "korvane-demo 1.01");
    cli.add_option("--source", options.source, "The demo sources (the repository's demo/ folder)")
        ->required()
        ->check(CLI::ExistingDirectory);
    cli.add_option("--out", options.loose, "Data folder to write (replaced whole)")->required();
    cli.add_option("--packed", options.packed, "Packed data folder to write (replaced whole)");
    cli.add_option("--jobs", options.jobs, "Work in this many threads")->check(CLI::Range(1, 64));
    cli.add_flag("--verbose", options.verbose, "Say how long the build took");
    CLI11_PARSE(cli, argc, argv);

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
