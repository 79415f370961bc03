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
#include "platform/file_system.h"
#include "platform/text/encoding.h"
#include "tool_cli.h"
#include "tool_files.h"
#include "tool_output_file.h"
#include "tool_progress.h"

namespace fs = std::filesystem;

namespace {

// Bytes of a file read and compressed at a time.
constexpr size_t kReadPiece = 1 << 20;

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

bool WriteBytes(tool::COutputFile& out, const std::vector<uint8_t>& bytes) {
    return out.Write(bytes.data(), bytes.size());
}

// Compresses one file into out as a block, a piece at a time, and fills in its place. False
// (reported) when it cannot be read or the container would reach 4 GiB.
bool PackFile(const std::string& path, tool::COutputFile& out, SPackPlace& place) {
    platform::FileHandle in;
    if (!in.OpenRead(path))
        return tool::Fail(path, errno == EINVAL ? "not a regular file" : std::strerror(errno));
    const uint64_t offset = out.Size();
    CPackBlockStream block(
        [&out](const uint8_t* data, size_t size) { return out.Write(data, size); });
    std::vector<uint8_t> piece(kReadPiece);
    std::string why;
    // A failure to write was reported by out; what is left to say concerns the file.
    const auto failed = [&] { return why.empty() ? false : tool::Fail(path, why); };
    for (;;) {
        const int64_t got = in.Read(piece.data(), piece.size());
        if (got < 0) return tool::Fail(path, std::strerror(errno));
        if (got == 0) break;
        if (!block.Write(piece.data(), size_t(got), &why)) return failed();
    }
    uint8_t head[kPackBlockHeadSize];
    if (!block.Finish(head, &why)) return failed();
    if (!CheckPackSize(offset + block.Size(), "archive", &why)) return tool::Fail(out.Shown(), why);
    place.offset = uint32_t(offset);
    place.size = uint32_t(block.Size());
    return out.WriteAt(offset, head, std::min<uint64_t>(block.Size(), sizeof head));
}

}  // namespace

int CreateArchive(const std::string& dir, const std::string& out) {
    std::vector<SSource> sources;
    if (!Collect(dir, sources)) return tool::kExitFailure;
    std::vector<SPackPlace> places;
    for (const SSource& source : sources) places.push_back({source.name});
    // The index goes first with the places unknown, and again once the blocks are written.
    tool::COutputFile file;
    if (!file.Open(out, true) || !WriteBytes(file, BuildPackArchiveHead(places)))
        return tool::kExitFailure;
    {
        tool::CProgress progress("packing", sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            if (!PackFile(sources[i].path, file, places[i])) return tool::kExitFailure;
            progress.Update(i + 1);
        }
    }
    const std::vector<uint8_t> head = BuildPackArchiveHead(places);
    if (!file.WriteAt(0, head.data(), head.size()) || !file.Commit(true)) return tool::kExitFailure;
    // Standard output holds the archive itself then.
    if (!tool::IsStandardStream(out))
        std::printf("%zu files packed into %s\n", sources.size(), out.c_str());
    return tool::kExitOk;
}

int CreateSingle(const std::string& file) {
    if (tool::IsStandardStream(file))
        return tool::UsageError("single needs a file: the packed file is named after it");
    const fs::path path(file);
    std::string why;
    const std::string name = EntryName(path.filename().string(), why);
    if (name.empty()) return tool::Error(file, why);
    const std::string out =
        (path.parent_path() / platform::SjisToUtf8(SinglePackedFileName(name))).string();
    SPackPlace place{name};
    tool::COutputFile packed;
    if (!packed.Open(out, true) || !WriteBytes(packed, BuildSinglePackedHead(name, 0)) ||
        !PackFile(file, packed, place))
        return tool::kExitFailure;
    const std::vector<uint8_t> head = BuildSinglePackedHead(name, place.size);
    if (!packed.WriteAt(0, head.data(), head.size()) || !packed.Commit(true))
        return tool::kExitFailure;
    std::printf("%s\n", out.c_str());
    return tool::kExitOk;
}
