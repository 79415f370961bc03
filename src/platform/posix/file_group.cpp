// Groups of files replaced together, on POSIX renames: a rename within one file system is
// atomic, for a folder as for a file.
#include "platform/file_group.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/posix/file_system_util.h"

namespace platform {
namespace {

using posix_files::JoinHost;

// Folder suffixes. A .staged folder is still being written and is thrown away after a stop; a
// .committed folder is complete and gets moved into place.
constexpr std::string_view kStaged = ".staged";
constexpr std::string_view kCommitted = ".committed";

bool IsRealDirectory(const std::string& path) {
    struct stat st;
    // Uses lstat, so a symbolic link to a folder does not count as a folder.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes the renames and removals done in a folder durable.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Without this sync, a rename could be lost in a crash even though the files inside were
    // written.
    fsync(fd);
    ::close(fd);
}

// Removes a staged group's files (finished or half-written) and its folder.
bool RemoveStaged(const std::string& staged) {
    std::vector<DirectoryEntry> entries;
    ListDirectory(staged, entries);
    for (const DirectoryEntry& entry : entries) {
        const std::string path = JoinHost(staged, entry.name);
        // Subfolders are left in place, so the rmdir below fails and returns false when any exist.
        if (!IsRealDirectory(path)) ::unlink(path.c_str());
    }
    return ::rmdir(staged.c_str()) == 0;
}

// Moves every file of a committed group into the folder above it; repeated after a stop, it
// moves what is still there. Then the group's folder goes.
bool MoveIntoPlace(const std::string& folder, const std::string& committed) {
    std::vector<DirectoryEntry> entries;
    bool done = ListDirectory(committed, entries);
    for (const DirectoryEntry& entry : entries) {
        const std::string from = JoinHost(committed, entry.name);
        const bool regular = IsRegularFile(from);
        // A file that cannot be moved stays in the committed folder, which then cannot be removed,
        // so a later FinishFileGroups tries that file again.
        if (!regular || !RenameFile(from, JoinHost(folder, entry.name))) {
            KLOG_ERROR("cannot move %s into place: %s", from.c_str(),
                       regular ? std::strerror(errno) : "not a regular file");
            done = false;
        }
    }
    SyncFolder(folder);
    // The folder is synced even when some moves failed, so the moves that succeeded become
    // durable.
    return done && ::rmdir(committed.c_str()) == 0;
}

bool EndsWith(std::string_view name, std::string_view suffix) {
    // The name must be strictly longer than the suffix, so a folder named only ".staged" is not
    // treated as a group.
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

FileGroup::FileGroup(std::string hostFolder, const std::string& group)
    : m_Folder(std::move(hostFolder)),
      m_Staged(JoinHost(m_Folder, group + std::string(kStaged))),
      m_Committed(JoinHost(m_Folder, group + std::string(kCommitted))) {}

bool FileGroup::Stage(const std::string& fileName, const void* data, size_t size) {
    if (!m_Started) {
        // A staged folder left by an earlier attempt is cleared first, so the group holds only the
        // files staged in this run.
        if (IsRealDirectory(m_Staged)) RemoveStaged(m_Staged);
        if (::mkdir(m_Staged.c_str(), 0700) != 0) {
            KLOG_ERROR("cannot make %s: %s", m_Staged.c_str(), std::strerror(errno));
            return false;
        }
        m_Started = true;
    }
    return ReplaceFile(JoinHost(m_Staged, fileName), data, size);
}

bool FileGroup::Commit() {
    // Renaming the whole folder is the commit point. From then on the group counts as complete
    // even if Finish never runs, because FinishFileGroups moves it into place at the next start.
    if (!m_Started || !RenameFile(m_Staged, m_Committed)) {
        KLOG_ERROR("cannot commit %s: %s", m_Staged.c_str(), std::strerror(errno));
        return false;
    }
    // Once committed, the group can no longer be dropped, and a later Drop does nothing.
    m_Started = false;
    SyncFolder(m_Folder);
    return true;
}

bool FileGroup::Finish() {
    return MoveIntoPlace(m_Folder, m_Committed);
}

void FileGroup::Drop() {
    if (m_Started) RemoveStaged(m_Staged);
    m_Started = false;
}

size_t FinishFileGroups(const std::string& hostFolder) {
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(hostFolder, entries)) return 0;
    size_t handled = 0;
    for (const DirectoryEntry& entry : entries) {
        const std::string path = JoinHost(hostFolder, entry.name);
        if (!IsRealDirectory(path)) continue;
        if (EndsWith(entry.name, kCommitted)) {
            // handled counts every group found, whether or not its move or removal succeeded.
            if (MoveIntoPlace(hostFolder, path))
                KLOG_INFO("completed %s, which a run that stopped had begun", path.c_str());
            ++handled;
        } else if (EndsWith(entry.name, kStaged)) {
            if (RemoveStaged(path))
                KLOG_INFO("removed %s, left unfinished by a run that stopped", path.c_str());
            ++handled;
        }
    }
    return handled;
}

}  // namespace platform
