// korvane-pak: the packing tool for the game's data. Names inside containers are Shift-JIS;
// the tool shows them as UTF-8 and takes UTF-8 on its command line.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file/file.h"
#include "file/pack_format.h"
#include "file/pack_writer.h"
#include "pack_reader.h"
#include "platform/byte_cursor.h"
#include "platform/file_system.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "korvane-pak: %s\n", message.c_str());
    return 1;
}

bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return platform::ReadWholeFile(path, bytes);
}

bool ToSjis(const std::string& utf8, std::string& sjis) {
    bool ok = false;
    sjis = platform::Utf8ToSjis(utf8, &ok);
    return ok;
}

int Create(const std::string& dir, const std::string& out) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file()) names.push_back(fs::relative(it->path(), dir).generic_string());
    if (error) return Fail("cannot read " + dir + ": " + error.message());
    std::sort(names.begin(), names.end());
    std::vector<SPackInput> files;
    for (const std::string& name : names) {
        SPackInput input;
        std::string backslashed = name;
        std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
        if (!ToSjis(backslashed, input.name)) return Fail("name has no Shift-JIS form: " + name);
        if (!ReadHostFile(dir + "/" + name, input.data)) return Fail("cannot read " + name);
        files.push_back(std::move(input));
    }
    std::vector<uint8_t> archive;
    std::string why;
    if (!BuildPackArchive(files, archive, &why)) return Fail(why);
    if (!platform::ReplaceFile(out, archive.data(), archive.size()))
        return Fail("cannot write " + out);
    std::printf("%zu files packed into %s\n", files.size(), out.c_str());
    return 0;
}

int Single(const std::string& file) {
    fs::path path(file);
    std::string name;
    if (!ToSjis(path.filename().string(), name)) return Fail("name has no Shift-JIS form: " + file);
    std::vector<uint8_t> data, packed;
    if (!ReadHostFile(file, data)) return Fail("cannot read " + file);
    std::string why;
    if (!BuildSinglePackedFile(name, data, packed, &why)) return Fail(why);
    fs::path out = path.parent_path() / platform::SjisToUtf8(SinglePackedFileName(name));
    if (!platform::ReplaceFile(out.string(), packed.data(), packed.size()))
        return Fail("cannot write " + out.string());
    std::printf("%s\n", out.string().c_str());
    return 0;
}

bool Open(const std::string& pak, std::vector<uint8_t>& bytes, SPackContainer& container,
          std::string& why) {
    if (!ReadHostFile(pak, bytes)) {
        why = "cannot read " + pak;
        return false;
    }
    return ParsePackContainer(bytes, container, why);
}

int List(const std::string& pak) {
    std::vector<uint8_t> bytes;
    SPackContainer container;
    std::string why;
    bool sound = Open(pak, bytes, container, why);
    if (!sound && container.entries.empty()) return Fail(pak + ": " + why);
    std::printf("%s, %zu entries\n", container.single ? "single packed file" : "packed archive",
                container.entries.size());
    for (const SPackEntry& entry : container.entries) {
        // The block's trailer: its uncompressed length.
        long long plain = -1;
        platform::ByteCursor file(bytes.data(), bytes.size());
        uint32_t trailer = 0;
        if (entry.size >= 4 && file.Seek(entry.offset) && file.Skip(entry.size - 4) &&
            file.U32(trailer))
            plain = trailer;
        std::printf("%10lld %10u %10u  %s\n", plain, entry.size, entry.offset,
                    platform::SjisToUtf8(entry.name).c_str());
    }
    if (!sound) return Fail(pak + ": " + why);
    return 0;
}

// The entry's host path below dir; false for names that would leave it.
bool EntryPath(const std::string& dir, const std::string& name, fs::path& out) {
    out = dir;
    std::vector<std::string> parts = platform::SplitEnginePath(name);
    if (parts.empty()) return false;
    for (const std::string& part : parts) {
        if (part == "." || part == "..") return false;
        out /= platform::SjisToUtf8(part);
    }
    return true;
}

int Extract(const std::string& pak, const std::string& dir) {
    std::vector<uint8_t> bytes;
    SPackContainer container;
    std::string why;
    if (!Open(pak, bytes, container, why)) return Fail(pak + ": " + why);
    int failures = 0;
    for (const SPackEntry& entry : container.entries) {
        std::string shown = platform::SjisToUtf8(entry.name);
        fs::path out;
        std::vector<uint8_t> data;
        if (!EntryPath(dir, entry.name, out)) {
            failures += Fail("unsafe entry name skipped: " + shown);
            continue;
        }
        if (!DecodePackEntry(bytes, entry, data, why)) {
            failures += Fail(shown + ": " + why);
            continue;
        }
        std::error_code error;
        fs::create_directories(out.parent_path(), error);
        if (!platform::ReplaceFile(out.string(), data.data(), data.size()))
            failures += Fail("cannot write " + out.string());
    }
    return failures ? 1 : 0;
}

int Verify(const std::string& pak) {
    std::vector<uint8_t> bytes;
    SPackContainer container;
    std::string why;
    bool sound = Open(pak, bytes, container, why);
    if (!sound) return Fail(pak + ": " + why);
    int failures = 0;
    std::vector<uint8_t> data;
    for (const SPackEntry& entry : container.entries)
        if (!DecodePackEntry(bytes, entry, data, why))
            failures += Fail(pak + ": " + platform::SjisToUtf8(entry.name) + ": " + why);
    if (failures) return 1;
    std::printf("%s: %zu entries, all sound\n", pak.c_str(), container.entries.size());
    return 0;
}

int Cat(const std::string& name, const std::string& root) {
    if (!root.empty() && chdir(root.c_str()) != 0) return Fail("cannot enter " + root);
    std::string sjis;
    if (!ToSjis(name, sjis)) return Fail("name has no Shift-JIS form: " + name);
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(sjis, bytes)) return Fail("not found: " + name);
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"korvane-pak: packed archives and single packed files of Korvane"};
    app.require_subcommand(1);
    std::string dir, out, file, pak, name, root;

    auto* create =
        app.add_subcommand("create", "archive every file under DIR (names relative to DIR)");
    create->add_option("DIR", dir)->required();
    create->add_option("OUT", out, "the .pak to write")->required();
    auto* single = app.add_subcommand("single", "write the single packed file beside FILE");
    single->add_option("FILE", file)->required();
    auto* list = app.add_subcommand(
        "list", "list a container's entries (plain size, packed size, offset, name)");
    list->add_option("PAK", pak)->required();
    auto* extract = app.add_subcommand("extract", "unpack every entry into DIR");
    extract->add_option("PAK", pak)->required();
    extract->add_option("DIR", dir)->required();
    auto* verify = app.add_subcommand("verify", "check that every entry decodes");
    verify->add_option("PAK", pak)->required();
    auto* cat = app.add_subcommand("cat", "print the bytes the game reads for resource NAME");
    cat->add_option("NAME", name)->required();
    cat->add_option("--root", root, "the game's working folder (default: current)");

    CLI11_PARSE(app, argc, argv);
    if (*create) return Create(dir, out);
    if (*single) return Single(file);
    if (*list) return List(pak);
    if (*extract) return Extract(pak, dir);
    if (*verify) return Verify(pak);
    return Cat(name, root);
}
