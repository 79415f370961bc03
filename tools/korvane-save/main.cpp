// korvane-save: shows the player's save files as JSON and checks them. Texts are Shift-JIS
// in the files and UTF-8 in the output.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/text/encoding.h"
#include "script/choice_history.h"
#include "script/read_record.h"
#include "script/variable_store.h"

namespace {

std::string Json(const std::string& sjis) {
    std::string out = "\"";
    for (unsigned char c : platform::SjisToUtf8(sjis)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

template <typename T, typename Show>
std::string Array(const std::vector<T>& items, Show show) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + show(items[i]);
    return out + "]";
}

enum class Kind { Store, Read, Choices };

// Parses the file as the given kind; false with the reason when it is not sound.
bool Parse(const std::string& path, Kind kind, std::string& json, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes)) {
        why = "cannot read " + path;
        return false;
    }
    switch (kind) {
        case Kind::Store: {
            SSavePayload payload;
            if (!ParseSaveFile(bytes.data(), bytes.size(), payload, &why)) return false;
            json = "{\"intCount\": " + std::to_string(payload.intCount) +
                   ", \"strCount\": " + std::to_string(payload.strCount) +
                   ", \"rawSize\": " + std::to_string(payload.raw.size()) + ",\n \"numbers\": " +
                   Array(payload.numbers, [](int32_t n) { return std::to_string(n); }) +
                   ",\n \"texts\": " + Array(payload.texts, Json) + "}";
            return true;
        }
        case Kind::Read: {
            std::vector<uint32_t> ids;
            if (!CReadRecord::Parse(bytes.data(), bytes.size(), ids, &why)) return false;
            json = "{\"count\": " + std::to_string(ids.size()) +
                   ", \"ids\": " + Array(ids, [](uint32_t id) { return std::to_string(id); }) + "}";
            return true;
        }
        case Kind::Choices: {
            std::vector<CChoiceHistory::Entry> entries;
            if (!CChoiceHistory::Parse(bytes.data(), bytes.size(), entries, &why)) return false;
            json = Array(entries, [](const CChoiceHistory::Entry& e) {
                return "{\"id\": " + std::to_string(e.first) + ", \"text\": " + Json(e.second) +
                       "}";
            });
            return true;
        }
    }
    return false;
}

// A file's kind from its name: "selection.sav" is the choice history, files under a "read"
// folder are read records, everything else is a store.
Kind GuessKind(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower((unsigned char)c));
    if (lower.size() >= 13 && lower.compare(lower.size() - 13, 13, "selection.sav") == 0)
        return Kind::Choices;
    if (lower.find("/read/") != std::string::npos || lower.rfind("read/", 0) == 0)
        return Kind::Read;
    return Kind::Store;
}

int Dump(const std::string& path, Kind kind) {
    std::string json, why;
    if (!Parse(path, kind, json, why)) {
        std::fprintf(stderr, "korvane-save: %s: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    std::printf("%s\n", json.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"korvane-save: show and check Korvane save files"};
    app.require_subcommand(1);
    std::string file, kindName = "auto";

    auto* dump = app.add_subcommand("dump", "a variable store file as JSON");
    dump->add_option("FILE", file)->required();
    auto* dumpRead = app.add_subcommand("dump-read", "a read record as JSON");
    dumpRead->add_option("FILE", file)->required();
    auto* dumpChoices = app.add_subcommand("dump-choices", "the choice history as JSON");
    dumpChoices->add_option("FILE", file)->required();
    auto* check = app.add_subcommand("check", "exit 0 when the file is sound, 1 with the reason");
    check->add_option("FILE", file)->required();
    check->add_option("--kind", kindName, "store, read, choices or auto (from the file name)")
        ->check(CLI::IsMember({"auto", "store", "read", "choices"}));

    CLI11_PARSE(app, argc, argv);
    if (*dump) return Dump(file, Kind::Store);
    if (*dumpRead) return Dump(file, Kind::Read);
    if (*dumpChoices) return Dump(file, Kind::Choices);

    Kind kind = kindName == "store"     ? Kind::Store
                : kindName == "read"    ? Kind::Read
                : kindName == "choices" ? Kind::Choices
                                        : GuessKind(file);
    std::string json, why;
    if (!Parse(file, kind, json, why)) {
        std::printf("%s: not sound: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    std::printf("%s: sound\n", file.c_str());
    return 0;
}
