// A folder held open, so that the names below it are looked up from it one at a time and
// never through a symbolic link: what a path names below the folder stays below it,
// whatever links are already there or appear while it is used.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle() { Close(); }
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens the folder at hostPath. Links in that path are followed: the caller named it.
    [[nodiscard]] bool Open(const std::string& hostPath);
    // Opens the folder that `names` lead to from `base`, one name at a time. A name that is a
    // symbolic link fails with ELOOP, one that is not a folder with ENOTDIR, and "", "." and
    // ".." (or a name holding '/') with EINVAL. With create, missing folders are made. On
    // failure *reached (when given) counts the names opened before the one that failed.
    [[nodiscard]] bool OpenBelow(const FolderHandle& base, const std::vector<std::string>& names,
                                 bool create, size_t* reached = nullptr);
    void Close();
    bool IsOpen() const { return m_Fd >= 0; }

    // The open folder for the *at() system calls of the code that works inside it.
    int Descriptor() const { return m_Fd; }
    // Pushes the folder's entries (names just created, renamed or removed) to the disk.
    bool Sync() const;

private:
    int m_Fd = -1;
};

}  // namespace platform
