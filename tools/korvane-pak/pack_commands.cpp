/*
 * Implements the reading commands on top of the container parser: Open loads the bytes and parses
 * the index, and each command then walks container.entries. List prints text or JSON and then
 * reports entries whose blocks fall outside the file. Verify decodes each entry into a writer that
 * discards the data. Extract streams each entry into a file opened below a folder handle, refusing
 * names with control bytes or "." and ".." parts, and symbolic links met below the folder. Cat
 * converts a UTF-8 name to Shift-JIS and loads it the way the game finds resources.
 */
#include "pack_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "entry_name.h"
#include "file/file.h"
#include "pack_reader.h"
#include "platform/file_system.h"
#include "platform/folder_handle.h"
#include "platform/text/encoding.h"
#include "tool_cli.h"
#include "tool_files.h"
#include "tool_json.h"
#include "tool_output_file.h"
#include "tool_progress.h"

namespace fs = std::filesystem;

namespace {

// Reads and parses a container. False when it cannot be read or its header and index are
// damaged (reported); `entries read before the damage` are still in container then.
bool Open(const std::string& pak, std::vector<uint8_t>& bytes, SPackContainer& container) {
    if (!tool::ReadInput(pak, bytes)) return false;
    std::string why;
    if (ParsePackContainer(bytes, container, why)) return true;
    tool::Error(tool::InputName(pak), why);
    return false;
}

const char* KindName(const SPackContainer& container) {
    return container.single ? "single packed file" : "packed archive";
}

void PrintJson(const std::string& pak, const SPackContainer& container,
               const std::vector<uint8_t>& bytes) {
    std::printf("{\"file\": %s, \"kind\": %s, \"entries\": [",
                tool::JsonString(tool::InputName(pak)).c_str(),
                tool::JsonString(KindName(container)).c_str());
    const char* separator = "\n";
    for (const SPackEntry& entry : container.entries) {
        uint32_t plain = 0;
        const bool inside = EntryPlainSize(bytes, entry, plain);
        // The temporary from to_string lives until printf returns, so its c_str stays valid; a
        // block outside the file prints null.
        std::printf("%s  {\"name\": %s, \"size\": %s, \"packed\": %u, \"offset\": %u}", separator,
                    tool::JsonString(platform::SjisToUtf8(entry.name)).c_str(),
                    inside ? std::to_string(plain).c_str() : "null", entry.size, entry.offset);
        separator = ",\n";
    }
    std::printf("\n]}\n");
}

void PrintText(const SPackContainer& container, const std::vector<uint8_t>& bytes) {
    std::printf("%s, %zu entries\n", KindName(container), container.entries.size());
    for (const SPackEntry& entry : container.entries) {
        uint32_t plain = 0;
        const bool inside = EntryPlainSize(bytes, entry, plain);
        std::printf("%10s %10u %10u  %s\n", inside ? std::to_string(plain).c_str() : "?",
                    entry.size, entry.offset, ShownName(entry.name).c_str());
    }
}

// The entry's names below the folder it is extracted into (UTF-8); false for a name that
// would leave it.
bool EntryNames(const std::string& name, std::vector<std::string>& out) {
    out.clear();
    for (const std::string& part : platform::SplitEnginePath(name)) {
        // A "." or ".." part could step out of the folder, so the whole name is refused; a name
        // with no parts also fails.
        if (part == "." || part == "..") return false;
        out.push_back(platform::SjisToUtf8(part));
    }
    return !out.empty();
}

// The first `count` names below dir, as a path for messages.
std::string ShownPath(const std::string& dir, const std::vector<std::string>& names, size_t count) {
    fs::path path = dir;
    for (size_t i = 0; i < count && i < names.size(); ++i) path /= names[i];
    return path.string();
}

// Writes one entry below the folder `top` (named dir), never through a symbolic link that
// is already there; false (reported) when it cannot.
bool ExtractEntry(const std::string& shownPak, const std::vector<uint8_t>& bytes,
                  const SPackEntry& entry, const platform::FolderHandle& top,
                  const std::string& dir) {
    const std::string shown = shownPak + ": " + ShownName(entry.name);
    std::vector<std::string> names;
    if (HasControlCharacter(entry.name))
        return tool::Fail(shown, "name holds a control character; not extracted");
    if (!EntryNames(entry.name, names))
        return tool::Fail(shown, "name leads outside the folder; not extracted");
    platform::FolderHandle folder;
    size_t reached = 0;
    // Every name but the last is a folder; the last is the file.
    const std::vector<std::string> folders(names.begin(), names.end() - 1);
    if (!folder.OpenBelow(top, folders, true, &reached)) {
        // The message path runs through names[reached]: for a/b/c.txt with reached 1 it shows
        // dir/a/b.
        const std::string where = ShownPath(dir, names, reached + 1);
        // ELOOP is reported as a symbolic link met on the way.
        if (errno == ELOOP)
            return tool::Fail(shown, where + " is a symbolic link; not extracted through it");
        return tool::Fail(where, std::strerror(errno));
    }
    tool::COutputFile out;
    if (!out.OpenIn(folder, names.back(), ShownPath(dir, names, names.size()), false)) return false;
    std::string why;
    const auto write = [&out](const uint8_t* data, size_t size) { return out.Write(data, size); };
    // An empty why adds no message here.
    if (!StreamPackEntry(bytes, entry, write, why))
        return why.empty() ? false : tool::Fail(shown, why + "; not extracted");
    return out.Commit(false);
}

}  // namespace

int ListContainer(const std::string& pak, bool json) {
    std::vector<uint8_t> bytes;
    SPackContainer container;
    const bool sound = Open(pak, bytes, container);
    // A damaged index still lists the entries read before the damage, but the exit code stays a
    // failure.
    if (!sound && container.entries.empty()) return tool::kExitFailure;
    if (json)
        PrintJson(pak, container, bytes);
    else
        PrintText(container, bytes);
    int result = sound ? tool::kExitOk : tool::kExitFailure;
    // Bounds problems are reported after the listing, one per affected entry.
    for (const SPackEntry& entry : container.entries) {
        uint32_t plain = 0;
        if (!EntryPlainSize(bytes, entry, plain))
            result = tool::Error(tool::InputName(pak) + ": " + ShownName(entry.name),
                                 "block lies outside the file (cut short?)");
    }
    return result;
}

int ExtractContainer(const std::string& pak, const std::string& dir) {
    std::vector<uint8_t> bytes;
    SPackContainer container;
    if (!Open(pak, bytes, container)) return tool::kExitFailure;
    // The folder itself is the one the user named, links in its path followed; below it,
    // nothing is.
    platform::MakeDirectories(dir);
    // MakeDirectories' result is not checked; a folder it could not make shows up as a failure
    // here.
    platform::FolderHandle top;
    if (!top.Open(dir)) return tool::SystemError(dir, errno);
    size_t written = 0;
    {
        // The block ends the progress display before the sync.
        tool::CProgress progress("extracting", container.entries.size());
        for (size_t i = 0; i < container.entries.size(); ++i) {
            // A true result adds one.
            written += ExtractEntry(tool::InputName(pak), bytes, container.entries[i], top, dir);
            progress.Update(i + 1);
        }
    }
    // One sync for all the files instead of one per file.
    if (written && !tool::SyncFileSystem(dir)) return tool::kExitFailure;
    // Success only when every entry was written.
    return written == container.entries.size() ? tool::kExitOk : tool::kExitFailure;
}

int VerifyContainer(const std::string& pak) {
    std::vector<uint8_t> bytes;
    SPackContainer container;
    if (!Open(pak, bytes, container)) return tool::kExitFailure;
    int result = tool::kExitOk;
    std::string why;
    // Each entry is decoded in full but nothing is kept.
    const auto discard = [](const uint8_t*, size_t) { return true; };
    for (const SPackEntry& entry : container.entries)
        if (!StreamPackEntry(bytes, entry, discard, why))
            result = tool::Error(tool::InputName(pak) + ": " + ShownName(entry.name), why);
    if (result == tool::kExitOk)
        std::printf("%s: %zu entries, all sound\n", tool::InputName(pak).c_str(),
                    container.entries.size());
    return result;
}

int CatResource(const std::string& name, const std::string& root) {
    // The lookup works relative to the current folder, so root replaces it first.
    if (!root.empty() && chdir(root.c_str()) != 0) return tool::SystemError(root, errno);
    bool ok = false;
    const std::string sjis = platform::Utf8ToSjis(name, &ok);
    // Names inside containers are Shift-JIS, so a name with no Shift-JIS form cannot match
    // anything.
    if (!ok) return tool::Error(name, "name has no Shift-JIS form");
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(sjis, bytes))
        return tool::Error(name, "no such resource (loose, single packed or in an archive)");
    // "-" sends the bytes to standard output.
    return tool::WriteOutput("-", bytes.data(), bytes.size()) ? tool::kExitOk : tool::kExitFailure;
}
