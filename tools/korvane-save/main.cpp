// korvane-save: shows the player's save files as JSON and checks them the way the game
// accepts them. Texts are Shift-JIS in the files and UTF-8 in the output. FILE may be "-"
// for standard input.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/encoding.h"
#include "script/choice_history.h"
#include "script/read_record.h"
#include "script/store_shape.h"
#include "script/variable_store.h"
#include "tool_cli.h"
#include "tool_files.h"
#include "tool_json.h"

namespace {

// The three families of file that Parse can read.
enum class Kind { Store, Read, Choices };

// What a file is: a store (of a known shape, or of any shape for dumping), a read record or
// the choice history.
struct SFileKind {
    Kind kind = Kind::Store;
    // Null takes a store of any shape through ParseSaveFile. A shape makes AcceptSaveFile judge
    // the file against that shape's numbers and texts.
    const SStoreShape* shape = nullptr;
};

struct SKindName {
    const char* name;
    SFileKind kind;
};
// The names --kind accepts besides "auto". main adds them to the allowed list, and Check maps a
// given name to its kind through them.
const SKindName kKindNames[] = {
    {"play", {Kind::Store, &kPlayStoreShape}},
    {"slot", {Kind::Store, &kSlotStoreShape}},
    {"global", {Kind::Store, &kGlobalStoreShape}},
    {"config", {Kind::Store, &kConfigStoreShape}},
    {"read", {Kind::Read, nullptr}},
    {"choices", {Kind::Choices, nullptr}},
};

// Save texts are Shift-JIS, so they are converted to UTF-8 before being quoted for JSON.
std::string Json(const std::string& sjis) {
    return tool::JsonString(platform::SjisToUtf8(sjis));
}

// Joins show(item) with ", " inside brackets. For example, {1, 2} gives "[1, 2]" and an empty
// vector gives "[]".
template <typename T, typename Show>
std::string Array(const std::vector<T>& items, Show show) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + show(items[i]);
    return out + "]";
}

// Parses bytes as the given kind; false with the reason when the game would not take them.
// json receives the contents, summary a short description.
bool Parse(const std::vector<uint8_t>& bytes, const SFileKind& kind, std::string& json,
           std::string& summary, std::string& why) {
    switch (kind.kind) {
        case Kind::Store: {
            SSavePayload payload;
            const bool sound = kind.shape
                                   ? AcceptSaveFile(bytes.data(), bytes.size(), kind.shape->numbers,
                                                    kind.shape->texts, payload, &why)
                                   : ParseSaveFile(bytes.data(), bytes.size(), payload, &why);
            if (!sound) return false;
            // rawSize is only the length of payload.raw; the raw bytes themselves are not shown.
            json = "{\"intCount\": " + std::to_string(payload.intCount) +
                   ", \"strCount\": " + std::to_string(payload.strCount) +
                   ", \"rawSize\": " + std::to_string(payload.raw.size()) + ",\n \"numbers\": " +
                   Array(payload.numbers, [](int32_t n) { return std::to_string(n); }) +
                   ",\n \"texts\": " + Array(payload.texts, Json) + "}";
            // A shapeless store (from dump) is called a "variable" store.
            summary = std::string(kind.shape ? kind.shape->kind : "variable") + " store, " +
                      std::to_string(payload.intCount) + " numbers, " +
                      std::to_string(payload.strCount) + " texts";
            return true;
        }
        case Kind::Read: {
            std::vector<uint32_t> ids;
            if (!CReadRecord::Parse(bytes.data(), bytes.size(), ids, &why)) return false;
            json = "{\"count\": " + std::to_string(ids.size()) +
                   ", \"ids\": " + Array(ids, [](uint32_t id) { return std::to_string(id); }) + "}";
            summary = "read record, " + std::to_string(ids.size()) + " ids";
            return true;
        }
        case Kind::Choices: {
            std::vector<CChoiceHistory::Entry> entries;
            if (!CChoiceHistory::Parse(bytes.data(), bytes.size(), entries, &why)) return false;
            json = Array(entries, [](const CChoiceHistory::Entry& e) {
                return "{\"id\": " + std::to_string(e.first) + ", \"text\": " + Json(e.second) +
                       "}";
            });
            summary = "choice history, " + std::to_string(entries.size()) + " entries";
            return true;
        }
    }
    // Reached only when kind.kind holds a value outside the enum.
    return false;
}

// A file's kind from its name: "selection.sav" is the choice history, other files under a
// "read" folder are read records, the stores go by their names. False for other names.
bool KindFromName(const std::string& path, SFileKind& kind) {
    std::string lower = path;
    // Lowercased so that names match in any case. The cast to unsigned char keeps bytes above 127
    // from reaching tolower as negative values.
    for (char& c : lower) c = char(std::tolower((unsigned char)c));
    // Only '/' counts as a separator.
    const size_t slash = lower.find_last_of('/');
    const std::string name = lower.substr(slash == std::string::npos ? 0 : slash + 1);
    // This is tested before the read folder, so a selection.sav inside "read/" is still the choice
    // history.
    if (name == "selection.sav") {
        kind = {Kind::Choices, nullptr};
    } else if (lower.find("/read/") != std::string::npos || lower.rfind("read/", 0) == 0) {
        kind = {Kind::Read, nullptr};
    } else if (const SStoreShape* shape = StoreShapeForFile(name)) {
        kind = {Kind::Store, shape};
    } else {
        return false;
    }
    return true;
}

// Serves the three dump subcommands, each with a fixed kind. A store is dumped without a shape, so
// any counts are accepted.
int Dump(const std::string& path, const SFileKind& kind) {
    std::vector<uint8_t> bytes;
    if (!tool::ReadInput(path, bytes)) return tool::kExitFailure;
    std::string json, summary, why;
    // Failure goes out as an error with the reason, and nothing is printed to standard output.
    if (!Parse(bytes, kind, json, summary, why)) return tool::Error(tool::InputName(path), why);
    std::printf("%s\n", json.c_str());
    return tool::kExitOk;
}

int Check(const std::string& path, const std::string& kindName) {
    SFileKind kind;
    // With "auto" the file name decides, and an unknown name is a usage error before anything is
    // read.
    if (kindName == "auto" && !KindFromName(path, kind))
        return tool::UsageError(tool::InputName(path) +
                                ": the name does not tell what file this is; give --kind");
    // "auto" is not in kKindNames, so this loop changes kind only for an explicit name.
    // CLI::IsMember has already limited kindName to these names or "auto".
    for (const SKindName& known : kKindNames)
        if (kindName == known.name) kind = known.kind;
    std::vector<uint8_t> bytes;
    if (!tool::ReadInput(path, bytes)) return tool::kExitFailure;
    std::string json, summary, why;
    const std::string shown = tool::InputName(path);
    // Unlike Dump, a file that fails is reported on standard output as "not sound", and the JSON
    // is dropped.
    if (!Parse(bytes, kind, json, summary, why)) {
        std::printf("%s: not sound: %s\n", shown.c_str(), why.c_str());
        return tool::kExitFailure;
    }
    std::printf("%s: sound (%s)\n", shown.c_str(), summary.c_str());
    return tool::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"korvane-save: show and check Korvane save files"};
    tool::Configure(app, "korvane-save");
    // Exactly one subcommand must be given, which lets main fall through to Check at the end.
    app.require_subcommand(1);
    std::string file, kindName = "auto";
    // The allowed values for --kind: "auto" followed by every name in kKindNames.
    std::vector<std::string> kindNames = {"auto"};
    for (const SKindName& known : kKindNames) kindNames.push_back(known.name);

    // All subcommands bind to the one file variable, since only one of them runs.
    auto* dump = app.add_subcommand("dump", "A variable store file (any shape) as JSON");
    dump->add_option("FILE", file, "The file (- for standard input)")->required();
    auto* dumpRead = app.add_subcommand("dump-read", "A read record as JSON");
    dumpRead->add_option("FILE", file, "The file (- for standard input)")->required();
    auto* dumpChoices = app.add_subcommand("dump-choices", "The choice history as JSON");
    dumpChoices->add_option("FILE", file, "The file (- for standard input)")->required();
    auto* check = app.add_subcommand(
        "check", "Exit 0 when the game takes the file as it is, else 1 with the reason");
    check->add_option("FILE", file, "The file (- for standard input, with --kind)")->required();
    check
        ->add_option("--kind", kindName,
                     "What the file is: play (save00.sav), slot (save01..20.sav), global, "
                     "config (cfg.sav), read, choices, or auto (from the file name)")
        ->check(CLI::IsMember(kindNames));

    // A value here means parsing already settled the exit code, so main returns it.
    if (auto done = tool::Parse(app, argc, argv)) return *done;
    if (*dump) return Dump(file, {Kind::Store, nullptr});
    if (*dumpRead) return Dump(file, {Kind::Read, nullptr});
    if (*dumpChoices) return Dump(file, {Kind::Choices, nullptr});
    // check is the only subcommand left at this point.
    return Check(file, kindName);
}
