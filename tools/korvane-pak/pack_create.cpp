#include "pack_create.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "entry_name.h"
#include "file/pack_format.h"
#include "file/pack_writer.h"
#include "file/path.h"
#include "platform/text/encoding.h"
#include "tool_cli.h"
#include "tool_files.h"
#include "tool_progress.h"

namespace fs = std::filesystem;

namespace {

struct SSource {
    std::string path;  // as the user would name it: DIR/sub/file
    std::string name;  // entry name: Shift-JIS, '\' separators
};

// Why a file below the folder cannot be stored; empty when it can. Links are followed: a
// link to a file is stored with the file's contents.
std::string Refusal(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::file_status target = entry.status(error);
    if (entry.is_symlink() && !fs::exists(target)) return "broken symbolic link";
    if (error) return error.message();
    switch (target.type()) {
        case fs::file_type::regular:
            break;
        case fs::file_type::directory:
            return "symbolic link to a folder; not followed";
        case fs::file_type::fifo:
            return "not a regular file (FIFO)";
        case fs::file_type::socket:
            return "not a regular file (socket)";
        default:
            return "not a regular file";
    }
    const uintmax_t size = entry.file_size(error);
    if (error) return error.message();
    if (size > 0xFFFFFFFFu)
        return "file of 4 GiB or more (an entry holds at most 4294967295 bytes)";
    return {};
}

// The entry name for a path below the folder; empty with `why` when there is none.
std::string EntryName(const std::string& relative, std::string& why) {
    if (HasControlCharacter(relative)) {
        why = "name holds a control character";
        return {};
    }
    std::string backslashed = relative;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    bool ok = false;
    std::string name = platform::Utf8ToSjis(backslashed, &ok);
    if (!ok) {
        why = "name has no Shift-JIS form";
        return {};
    }
    if (name.size() + 1 > kPackMaxNameBytes) {
        why = "name longer than " + std::to_string(kPackMaxNameBytes - 1) + " bytes";
        return {};
    }
    return name;
}

// Every file below dir, sorted by entry name; false when one is refused (each is reported).
bool Collect(const std::string& dir, std::vector<SSource>& sources) {
    std::error_code error;
    if (!fs::is_directory(dir, error))
        return tool::Fail(dir, error ? error.message() : std::strerror(ENOTDIR));
    bool ok = true;
    std::string at = dir;  // the folder being read, for a failure to read it
    fs::recursive_directory_iterator it(dir, error), end;
    for (; !error && it != end; it.increment(error)) {
        at = it->path().string();
        if (it->is_directory() && !it->is_symlink()) continue;
        std::string why = Refusal(*it);
        const std::string relative = it->path().lexically_relative(dir).generic_string();
        std::string name = why.empty() ? EntryName(relative, why) : std::string();
        if (why.empty()) {
            sources.push_back({at, std::move(name)});
        } else {
            ok = tool::Fail(at, why);
        }
    }
    if (error) return tool::Fail(at, error.message());
    std::sort(sources.begin(), sources.end(),
              [](const SSource& a, const SSource& b) { return a.name < b.name; });
    // The game finds names without regard to case: of two such names it would only ever
    // find one.
    std::map<std::string, const SSource*> seen;
    for (const SSource& source : sources) {
        const auto [first, added] = seen.emplace(ToLowerPath(source.name), &source);
        if (!added)
            ok = tool::Fail(source.path, "the game cannot tell this name from " +
                                             first->second->path + " (case is ignored)");
    }
    return ok;
}

}  // namespace

int CreateArchive(const std::string& dir, const std::string& out) {
    std::vector<SSource> sources;
    if (!Collect(dir, sources)) return tool::kExitFailure;
    std::vector<SPackInput> files(sources.size());
    {
        tool::CProgress progress("reading", files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            files[i].name = sources[i].name;
            if (!tool::ReadInput(sources[i].path, files[i].data)) return tool::kExitFailure;
            progress.Update(i + 1);
        }
    }
    std::vector<uint8_t> archive;
    std::string why;
    {
        tool::CProgress progress("packing", files.size());
        const auto packed = [&progress](size_t done) { progress.Update(done); };
        if (!BuildPackArchive(files, archive, &why, packed)) return tool::Error(out, why);
    }
    if (!tool::WriteOutput(out, archive.data(), archive.size())) return tool::kExitFailure;
    // Standard output holds the archive itself then.
    if (!tool::IsStandardStream(out))
        std::printf("%zu files packed into %s\n", files.size(), out.c_str());
    return tool::kExitOk;
}

int CreateSingle(const std::string& file) {
    if (tool::IsStandardStream(file))
        return tool::UsageError("single needs a file: the packed file is named after it");
    const fs::path path(file);
    std::string why;
    const std::string name = EntryName(path.filename().string(), why);
    if (name.empty()) return tool::Error(file, why);
    std::vector<uint8_t> data, packed;
    if (!tool::ReadInput(file, data)) return tool::kExitFailure;
    if (!BuildSinglePackedFile(name, data, packed, &why)) return tool::Error(file, why);
    const std::string out =
        (path.parent_path() / platform::SjisToUtf8(SinglePackedFileName(name))).string();
    if (!tool::WriteOutput(out, packed.data(), packed.size())) return tool::kExitFailure;
    std::printf("%s\n", out.c_str());
    return tool::kExitOk;
}
