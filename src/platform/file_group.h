// Several files of one folder replaced together: whenever the program stops (killed, power
// lost), the folder holds either every old file or every new one once FinishFileGroups has
// run at the next start. The new files are written whole into "<folder>/<group>.staged/";
// one rename of that folder to "<group>.committed/" decides that they win; they then move
// into place one by one and the group's folder goes.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class FileGroup {
public:
    // The group's files live in hostFolder; group names the group's own folder (one of the
    // group's file names does well).
    FileGroup(std::string hostFolder, const std::string& group);
    FileGroup(const FileGroup&) = delete;
    FileGroup& operator=(const FileGroup&) = delete;

    // Writes one new file whole (flushed to disk) into the group. The first call first
    // removes what an earlier group of the same name staged and never committed.
    bool Stage(const std::string& fileName, const void* data, size_t size);
    // The one atomic step: from here on the staged files replace the old ones.
    bool Commit();
    // Moves the committed files into place and removes the group's folder.
    bool Finish();
    // Removes the staged files of a group that was not committed.
    void Drop();

private:
    std::string m_Folder;
    std::string m_Staged;
    std::string m_Committed;
    bool m_Started = false;
};

// Completes what runs that stopped while they replaced a group left in hostFolder: a
// committed group's files move into place, a staged group is removed. Returns how many
// groups were handled.
size_t FinishFileGroups(const std::string& hostFolder);

}  // namespace platform
