// korvane-pak: the packing tool for the game's data. Names inside containers are Shift-JIS;
// the tool shows them as UTF-8 and takes UTF-8 on its command line.
#include <CLI/CLI.hpp>
#include <string>

#include "pack_commands.h"
#include "pack_create.h"
#include "tool_cli.h"

int main(int argc, char** argv) {
    CLI::App app{"korvane-pak: packed archives and single packed files of Korvane"};
    tool::Configure(app, "korvane-pak");
    // Exactly one subcommand must be given.
    app.require_subcommand(1);
    // Shared by the subcommands: pak and dir serve several commands, and only the chosen one fills
    // them.
    std::string dir, out, file, pak, name, root;
    bool json = false;

    auto* create =
        app.add_subcommand("create", "Archive every file under DIR (names relative to DIR)");
    create->add_option("DIR", dir)->required();
    create->add_option("OUT", out, "The .pak to write (- for standard output)")->required();
    auto* single = app.add_subcommand("single", "Write the single packed file beside FILE");
    single->add_option("FILE", file)->required();
    auto* list = app.add_subcommand(
        "list", "List a container's entries (plain size, packed size, offset, name)");
    list->add_option("PAK", pak, "The container (- for standard input)")->required();
    list->add_flag("--json", json, "Print the listing as JSON");
    auto* extract = app.add_subcommand("extract", "Unpack every entry into DIR");
    extract->add_option("PAK", pak, "The container (- for standard input)")->required();
    extract->add_option("DIR", dir)->required();
    auto* verify = app.add_subcommand("verify", "Check that every entry decodes");
    verify->add_option("PAK", pak, "The container (- for standard input)")->required();
    auto* cat = app.add_subcommand("cat", "Print the bytes the game reads for resource NAME");
    cat->add_option("NAME", name)->required();
    cat->add_option("--root", root, "The game's working folder (default: current)");

    // When tool::Parse yields an exit code, the program returns it without running any command.
    if (auto done = tool::Parse(app, argc, argv)) return *done;
    // Each subcommand pointer tests true only when that subcommand was given.
    if (*create) return CreateArchive(dir, out);
    if (*single) return CreateSingle(file);
    if (*list) return ListContainer(pak, json);
    if (*extract) return ExtractContainer(pak, dir);
    if (*verify) return VerifyContainer(pak);
    // With one subcommand required and none of the others matched, this is cat.
    return CatResource(name, root);
}
