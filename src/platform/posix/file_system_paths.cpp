// Engine path -> host path: case-insensitive lookup, Shift-JIS names as UTF-8, the working
// folder's own names, and the save folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/posix/file_system_util.h"
#include "platform/text/encoding.h"

namespace platform {
namespace {

using namespace posix_files;

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x80; });
}

std::string ComponentToUtf8(std::string_view sjis) {
    return IsAscii(sjis) ? std::string(sjis) : SjisToUtf8(sjis);
}

}  // namespace

std::vector<std::string> SplitEnginePath(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = (unsigned char)path[i];
        if (IsSjisLeadByte(c) && i + 1 < path.size()) {
            current += path[i];
            current += path[++i];
            continue;
        }
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
            continue;
        }
        current += char(c);
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

namespace {

// case-insensitive lookups cost one stat while nothing is added or removed.
class DirectoryCache {
public:
    // The actual name of an entry matching `name` without regard to ASCII case; empty if none.
    std::string Find(const std::string& directory, const std::string& name) {
        struct stat st;
        if (stat(directory.empty() ? "." : directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
        Stamp stamp{uint64_t(st.st_dev), uint64_t(st.st_ino), Nanoseconds(st.st_mtim),
                    Nanoseconds(st.st_ctim)};
        std::lock_guard lock(m_Mutex);
        auto it = m_Listings.find(directory);
        if (it == m_Listings.end() || !it->second.Trusted(stamp)) {
            if (m_Listings.size() >= kMaxDirectories) m_Listings.clear();
            Listing listing;
            listing.stamp = stamp;
            struct timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            listing.listedAt = Nanoseconds(now);
            std::vector<DirectoryEntry> entries;
            ListDirectory(directory.empty() ? "." : directory, entries);
            // Sorted order: the first of several names that differ only in case wins.
            for (const DirectoryEntry& entry : entries)
                listing.names.emplace(AsciiLower(entry.name), entry.name);
            it = m_Listings.insert_or_assign(directory, std::move(listing)).first;
        }
        auto found = it->second.names.find(AsciiLower(name));
        return found == it->second.names.end() ? std::string() : found->second;
    }

private:
    struct Stamp {
        uint64_t device, inode;
        int64_t modified, changed;
        bool operator==(const Stamp&) const = default;
    };
    struct Listing {
        Stamp stamp{};
        int64_t listedAt = 0;
        std::unordered_map<std::string, std::string> names;

        // File times tick coarsely: a listing taken soon after the folder last changed may
        // miss a change made within the same tick, so it is used only when the folder had
        // been quiet for a while before it was read, and has not changed since.
        bool Trusted(const Stamp& now) const {
            return stamp == now && stamp.modified < listedAt - kQuietNanoseconds &&
                   stamp.changed < listedAt - kQuietNanoseconds;
        }
    };
    static constexpr int64_t kQuietNanoseconds = 1000000000;
    static constexpr size_t kMaxDirectories = 512;
    std::mutex m_Mutex;
    std::unordered_map<std::string, Listing> m_Listings;
};

DirectoryCache& Directories() {
    static DirectoryCache cache;
    return cache;
}

// Appends engine components below a host folder, matching each case-insensitively.
std::string ResolveBelow(std::string base, const std::vector<std::string>& parts, size_t first) {
    std::vector<std::string> names;
    for (size_t i = first; i < parts.size(); ++i) names.push_back(ComponentToUtf8(parts[i]));
    std::string exact = base;
    for (const std::string& name : names) exact = JoinHost(exact, name);
    struct stat st;
    if (names.empty() || stat(exact.c_str(), &st) == 0) return exact;

    bool missing = false;
    for (const std::string& name : names) {
        if (!missing && name != "." && name != "..") {
            std::string candidate = JoinHost(base, name);
            if (lstat(candidate.c_str(), &st) != 0) {
                std::string actual = Directories().Find(base, name);
                if (actual.empty())
                    missing = true;
                else
                    candidate = JoinHost(base, actual);
            }
            base = std::move(candidate);
            continue;
        }
        base = JoinHost(base, name);
    }
    return base;
}

struct SaveFolderState {
    std::mutex mutex;
    std::string custom;
    std::string autoForDirectory;  // the working folder the automatic choice was made for
    std::string autoFolder;
};

SaveFolderState& SaveState() {
    static SaveFolderState state;
    return state;
}

// The working folder in both forms, component by component; recomputed when it changes.
struct SWorkingFolder {
    std::string host;
    std::vector<std::string> hostParts;
    std::vector<std::string> engineParts;
};

SWorkingFolder WorkingFolder() {
    static std::mutex mutex;
    static SWorkingFolder cached;
    std::string host = CurrentDirectoryHost();
    std::lock_guard lock(mutex);
    if (cached.host != host || cached.hostParts.empty()) {
        cached.host = host;
        cached.hostParts = SplitHostPath(host);
        cached.engineParts.clear();
        for (const std::string& part : cached.hostParts)
            cached.engineParts.push_back(IsAscii(part) ? part : Utf8ToSjis(part));
    }
    return cached;
}

}  // namespace

std::string GetUserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/korvane";
    const char* home = std::getenv("HOME");
    std::string folder = home && *home == '/' ? home : "";
    if (folder.empty()) {
        // No HOME: the user database knows the home folder. Never a shared folder instead,
        // where another user could prepare the names the game writes.
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir && found->pw_dir[0] == '/')
            folder = found->pw_dir;
    }
    if (folder.empty()) return folder;
    return folder + "/.local/share/korvane";
}

std::string GetCurrentDirectoryEngine() {
    std::string engine;
    for (const std::string& part : WorkingFolder().engineParts) engine += "\\" + part;
    return engine.empty() ? std::string("\\") : engine;
}

std::string ResolvePath(std::string_view enginePath) {
    std::vector<std::string> parts = SplitEnginePath(enginePath);
    bool absolute = !enginePath.empty() && (enginePath[0] == '\\' || enginePath[0] == '/');
    std::string base = absolute ? "/" : "";
    size_t first = 0;
    if (absolute) {
        // Components shared with the working folder map to its host names as they are, so a
        // working folder whose name has no Shift-JIS form is still found.
        SWorkingFolder cwd = WorkingFolder();
        const std::vector<std::string>& cwdHost = cwd.hostParts;
        const std::vector<std::string>& cwdEngine = cwd.engineParts;
        while (first < parts.size() && first < cwdEngine.size() && first < cwdHost.size() &&
               parts[first] == cwdEngine[first]) {
            base = JoinHost(base, cwdHost[first]);
            ++first;
        }
        if (first == cwdEngine.size() && first < parts.size() && AsciiLower(parts[first]) == "save")
            return ResolveBelow(GetSaveFolder(), parts, first + 1);
    } else if (!parts.empty() && AsciiLower(parts[0]) == "save") {
        return ResolveBelow(GetSaveFolder(), parts, 1);
    }
    std::string resolved = ResolveBelow(base, parts, first);
    return resolved.empty() ? std::string(".") : resolved;
}

// ---- the save folder ----

void SetSaveFolder(const std::string& hostFolder) {
    SaveFolderState& state = SaveState();
    // A relative folder is taken from the working folder as it is now.
    std::string folder = hostFolder.empty() || hostFolder[0] == '/'
                             ? hostFolder
                             : JoinHost(CurrentDirectoryHost(), hostFolder);
    std::lock_guard lock(state.mutex);
    state.custom = folder;
    state.autoForDirectory.clear();
    if (!folder.empty()) KLOG_INFO("save folder: %s", folder.c_str());
}

std::string GetSaveFolder() {
    SaveFolderState& state = SaveState();
    std::string cwd = CurrentDirectoryHost();
    std::lock_guard lock(state.mutex);
    if (!state.custom.empty()) return state.custom;
    if (state.autoForDirectory == cwd) return state.autoFolder;
    std::string actual = Directories().Find(cwd, "save");
    std::string local = JoinHost(cwd, actual.empty() ? "save" : actual);
    bool writable = access(actual.empty() ? cwd.c_str() : local.c_str(), W_OK) == 0;
    state.autoForDirectory = cwd;
    const std::string user = GetUserDataFolder();
    state.autoFolder = writable || user.empty() ? local : user + "/save";
    if (!writable && user.empty())
        KLOG_ERROR(
            "working folder %s cannot be written and the user has no home folder; "
            "nothing can be saved",
            cwd.c_str());
    else if (!writable)
        KLOG_WARN("working folder %s cannot be written; saves go to %s", cwd.c_str(),
                  state.autoFolder.c_str());
    return state.autoFolder;
}

bool IsInSaveFolder(std::string_view hostPath) {
    SaveFolderState& state = SaveState();
    std::lock_guard lock(state.mutex);
    std::string_view folder = !state.custom.empty()             ? state.custom
                              : !state.autoForDirectory.empty() ? state.autoFolder
                                                                : std::string_view();
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return !folder.empty() && hostPath.size() > folder.size() + 1 &&
           hostPath.substr(0, folder.size()) == folder && hostPath[folder.size()] == '/';
}

}  // namespace platform
