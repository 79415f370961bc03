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
// exists already, so an older copy is never overwritten). False when it could not be kept,
// and when the file cannot be read at all: what cannot be read is not known to be damaged,
// so it stays where it is.
bool KeepDamagedFile(const std::string& name);

// Tidies what a run that stopped while it wrote left in the save folder: files replaced
// together (WritePlayerFilesTogether) are completed or dropped as a whole, and the
// temporaries of WriteFileSafely removed.
void FinishInterruptedSaves();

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
    // Whether the file may be replaced now: it is missing, or it can be opened and read. One
    // that is there but out of reach is logged and protected.
    bool CheckReplaceable();

private:
    enum class EReadResult {
        kRead,     // bytes hold the file
        kMissing,  // no file of that name
        kKept,     // it exists but cannot be read: logged, protected
        kDamaged,  // larger than the owner can need: the owner treats it as damaged
    };

    EReadResult _Read(std::vector<uint8_t>& bytes, size_t maxSize);
    // A file that exists but cannot be read (errno error): logged and protected.
    void _Protect(const std::string& host, int error);
    // Sets a damaged file aside; when that fails the file is protected. True when kept aside.
    bool _SetAside();

    std::string m_Name;
    bool m_Protected = false;
};

// One file of a group written together, and its new contents.
struct SPlayerFileWrite {
    CPlayerFileGuard* file;
    const std::vector<uint8_t>* bytes;
};

// Replaces player files of one folder together, creating the folder: whenever the program
// stops, the files are all old or all new (FinishInterruptedSaves completes a group at the
// next start). Nothing is written when any of them is protected or is there but cannot be
// read. False (logged) when nothing was replaced.
bool WritePlayerFilesTogether(const std::vector<SPlayerFileWrite>& files);
