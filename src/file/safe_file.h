// Writing the player's files so that nothing is lost: a file is replaced only once its new
// contents are whole on disk, a damaged file is set aside before it is replaced, and a file
// that could not be read or set aside is never written over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes the whole file through a temporary file in the same folder, flushed and renamed
// over the old one. The old file stays intact if anything fails or the program dies.
bool WriteFileSafely(const std::string& name, const void* data, size_t size);

// Moves a damaged file aside as "<name>.bad" (or "<name>.bad.1", ".bad.2", ... when that
// exists already, so an older copy is never overwritten). False when it could not be kept.
bool KeepDamagedFile(const std::string& name);

// Removes what an interrupted WriteFileSafely leaves behind in the save folder.
void RemoveStraySaveTemporaries();

// One player file (a store, a read record, the choice history) as its owner reads and writes
// it. The file is read whole from disk, never from a packed file. When it exists but cannot be
// read, or is damaged and cannot be set aside, it is protected: it stays as it is and Write
// refuses to replace it for as long as the guard holds that name.
class CPlayerFileGuard {
public:
    // Takes a new name: what was protected under the old one is not any more.
    void SetName(const std::string& name);
    const std::string& GetName() const { return m_Name; }

    // Takes the file's bytes, or refuses them with the reason.
    using Parser = std::function<bool(const std::vector<uint8_t>& bytes, std::string& why)>;
    // Reads the file and hands it to parse; true when parse took it. A missing or unreadable
    // file gives false. A damaged one (too large, or refused by parse) is logged and set
    // aside, and *damaged set: the owner may then write a fresh file unless IsProtected.
    bool Load(size_t maxSize, const Parser& parse, bool* damaged = nullptr);
    // Replaces the file safely, creating its folders. False (logged) when protected or when
    // the write fails.
    bool Write(const void* data, size_t size) const;
    bool IsProtected() const { return m_Protected; }

private:
    enum class EReadResult {
        kRead,     // bytes hold the file
        kMissing,  // no file of that name
        kKept,     // it exists but cannot be read: logged, protected
        kDamaged,  // larger than the owner can need: the owner treats it as damaged
    };

    EReadResult _Read(std::vector<uint8_t>& bytes, size_t maxSize);
    // Sets a damaged file aside; when that fails the file is protected. True when kept aside.
    bool _SetAside();

    std::string m_Name;
    bool m_Protected = false;
};
