// A mutex shared by name between processes (the single-instance guard, the script-tool
// link). Opening reports whether the name was already held open by someone else, as a
// named kernel mutex does. Locks are advisory file locks (flock) on two small files named
// from a hash of the name, in a folder only this user can write ($XDG_RUNTIME_DIR, or a
// private folder in the temporary folder), so no other user can hold the name. A crashed
// holder never blocks the name: the system drops its locks with the process. The last
// holder to close the name removes its files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class NamedMutex {
public:
    enum class OpenResult { Failed = 0, Created = 1, AlreadyExisted = 2 };

    NamedMutex() = default;
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Closes any held name, then opens `name` (any bytes). Created: nobody else had it open,
    // and this object now owns the lock. AlreadyExisted: another holder has it open; this
    // object is not the owner (call Lock). Failed: the lock files could not be opened, or
    // they are not this user's alone (another user's, or writable by others).
    OpenResult Open(std::string_view name);
    // Takes ownership, waiting up to `milliseconds` (kInfinite: no limit). True when owned.
    bool Lock(uint32_t milliseconds);
    // Gives ownership back; the name stays open.
    void Unlock();
    // Unlocks and closes the name; the last holder removes its files.
    void Close();

    bool IsOpen() const { return m_PresenceFd >= 0; }
    bool IsOwned() const { return m_Owned; }

    // The lock file used for a name (for tests and diagnostics); empty when no folder for
    // lock files can be had.
    static std::string LockPath(std::string_view name);

private:
    // Closes the files without removing them.
    void _CloseFiles();

    std::string m_PresencePath;
    int m_PresenceFd = -1;  // shared lock held by every open holder of the name
    int m_OwnerFd = -1;     // exclusive lock held by the owner
    bool m_Owned = false;
};

// The name under which a program guards against a second copy of itself: its full path
// (Shift-JIS) with every backslash that is not the second byte of a two-byte character
// turned into a slash. The patch utility asks the same name whether the game runs.
std::string ProgramInstanceName(std::string_view sjisProgramPath);

}  // namespace platform
