// Files and directories of the host.
//
// The engine names files the Windows way: Shift-JIS bytes, backslashes, absolute paths that
// start with a backslash where Windows has a drive. ResolvePath turns such a name into a host
// path: separators become '/', each component is looked up case-insensitively in its directory
// (so "BG\Bg05A.BMP" finds bg/bg05a.bmp) and Shift-JIS names are looked up as their UTF-8 form.
// The "save" folder of the working folder can be placed elsewhere (SetSaveFolder).
// Everything else here takes host paths (UTF-8, '/').
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An open file of the host. Not copyable; closes itself.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle() { Close(); }
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens a regular file for reading; anything else (a FIFO, a device, a folder) is refused
    // without waiting on it. In the save folder a symbolic link is refused too (ELOOP).
    [[nodiscard]] bool OpenRead(const std::string& hostPath);
    // Creates the file when missing; truncate empties it and puts the position at 0,
    // otherwise the position is at the end. syncWrites makes every write reach the disk.
    [[nodiscard]] bool OpenWrite(const std::string& hostPath, bool truncate,
                                 bool syncWrites = false);
    // Creates a new file for writing; fails when the name exists in any form (EEXIST), even
    // as a dangling link.
    [[nodiscard]] bool CreateExclusive(const std::string& hostPath);
    void Close();
    bool IsOpen() const { return m_Fd >= 0; }

    // Bytes transferred by one system call, or -1 on failure.
    int64_t Read(void* buffer, size_t size);
    int64_t Write(const void* buffer, size_t size);
    // origin 0 start, 1 current, 2 end. -1 on failure, else the new position.
    int64_t Seek(int64_t offset, int origin);
    int64_t Tell();
    int64_t Size();
    // Pushes the written data to the disk.
    bool Flush();

    // Which file is open (device and inode), for caches keyed by file.
    // The file's identity and its state: any rewrite changes the size or a change time.
    struct Identity {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedNs = 0, changedNs = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    bool GetIdentity(Identity& out);

private:
    int m_Fd = -1;
};

// Engine path (Shift-JIS, '\' or '/') -> host path. A name whose first component is not
// found keeps its remaining components as written (converted to UTF-8).
std::string ResolvePath(std::string_view enginePath);

// Components of an engine path, cut at '\' and '/' outside two-byte characters; empty
// components are dropped.
std::vector<std::string> SplitEnginePath(std::string_view enginePath);

// The current directory in engine form: Shift-JIS, backslashes, starting with '\'.
std::string GetCurrentDirectoryEngine();

bool PathExists(const std::string& hostPath);
bool IsDirectory(const std::string& hostPath);
// Creates one directory; false when it exists already or cannot be made.
bool MakeDirectory(const std::string& hostPath);
// Creates every missing ancestor, then the path itself; the result of that last step.
bool MakeDirectories(const std::string& hostPath);
bool CopyFileBytes(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& hostPath);
// Renames, replacing an existing target.
bool RenameFile(const std::string& from, const std::string& to);

struct DirectoryEntry {
    std::string name;  // UTF-8
    bool isDirectory = false;
};
// Entries of a directory except "." and "..", sorted by name; false when it cannot be read.
bool ListDirectory(const std::string& hostPath, std::vector<DirectoryEntry>& out);

// Reads a whole host file. False when it cannot be opened or read, or when it holds more
// than maxSize bytes (errno EFBIG); errno tells why.
[[nodiscard]] bool ReadWholeFile(const std::string& hostPath, std::vector<uint8_t>& out,
                                 size_t maxSize = SIZE_MAX);

// Replaces a file's contents safely: writes "<path>.tmp" in the same folder (a short name
// made from a hash of the name when that would be too long for the folder), flushes it to
// the disk and renames it over the old file, so the old file stays whole until the new one
// is. Without sync the data reach the disk when the system writes them (the caller syncs
// once after many files). On failure errno tells why.
bool ReplaceFile(const std::string& hostPath, const void* data, size_t size, bool sync = true);

// The temporary name ReplaceFile writes before renaming: "<path>.tmp", or
// "<folder>/.<hash of the name>.tmp" when the name is so long that the suffix would pass the
// system's limit for one name.
std::string TemporaryNameFor(const std::string& hostPath);

// Removes the temporary files ReplaceFile leaves when the program dies between creating and
// renaming one ("*.tmp", in hostFolder and below). Returns how many went.
size_t RemoveStrayTemporaries(const std::string& hostFolder);

// Where the working folder's "save" tree lives (a relative folder is taken from the current
// directory at the call). An empty folder means automatic: the working
// folder's own "save" when it can be written, else $XDG_DATA_HOME/korvane/save (logged).
void SetSaveFolder(const std::string& hostFolder);
// The host folder that stands for the working folder's "save" (after the automatic choice).
std::string GetSaveFolder();

// The save folder's files are the player's, and only regular files under their own names
// are taken there: in the save folder OpenRead refuses a symbolic link, OpenWrite does not
// write through one and ReplaceFile does not replace one (errno ELOOP, logged), so a link
// stays as it is. Links to the folder itself, or to a folder above it, are followed.
//
// Whether a host path lies inside the save folder as last chosen (never makes the choice).
bool IsInSaveFolder(std::string_view hostPath);

// The game's folder in the user's data: $XDG_DATA_HOME/korvane (~/.local/share/korvane when
// XDG_DATA_HOME is unset or not absolute; the home folder from the user database when HOME
// is unset). Empty when the user has no home folder: nothing then falls back to a folder
// other users can write. It may not exist yet.
std::string GetUserDataFolder();

}  // namespace platform
