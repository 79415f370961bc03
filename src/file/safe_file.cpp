/*
 * Guards the player's files on disk. Single files are replaced through platform::ReplaceFile,
 * related files through a staged platform::FileGroup that commits as one, and damaged files are
 * renamed to a free ".bad" name instead of being overwritten. CPlayerFileGuard holds one name and
 * a protected flag: _Read, CheckReplaceable and _SetAside set the flag when the file is there but
 * cannot be read or moved aside, and Write and WritePlayerFilesTogether then refuse the file until
 * SetName gives a new name.
 */
#include "file/safe_file.h"

#include <cerrno>
#include <cstring>

#include "file/path.h"
#include "platform/file_group.h"
#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {
// Tries ".bad", then ".bad.1" through ".bad.99", before giving up.
constexpr int kMaxBadCopies = 100;

std::string HostName(const std::string& name) {
    return platform::ResolvePath(GetFullPath(name));
}
}  // namespace

bool WriteFileSafely(const std::string& name, const void* data, size_t size) {
    return platform::ReplaceFile(HostName(name), data, size);
}

bool KeepDamagedFile(const std::string& name) {
    std::string host = HostName(name);
    platform::FileHandle probe;
    // Opening for reading first leaves a file that is out of reach where it is instead of moving
    // it.
    if (!probe.OpenRead(host)) {
        KLOG_ERROR("cannot read %s (%s); it stays as it is", host.c_str(), std::strerror(errno));
        return false;
    }
    probe.Close();
    for (int n = 0; n < kMaxBadCopies; ++n) {
        std::string kept = host + ".bad";
        if (n) kept.append(".").append(std::to_string(n));
        // Taken names are skipped; the first free one is tried once, and a failed rename ends the
        // search.
        if (platform::PathExists(kept)) continue;
        if (platform::RenameFile(host, kept)) {
            KLOG_WARN("damaged file kept as %s", kept.c_str());
            return true;
        }
        break;
    }
    KLOG_ERROR("cannot keep the damaged file %s", host.c_str());
    return false;
}

void FinishInterruptedSaves() {
    const std::string folder = platform::GetSaveFolder();
    platform::FinishFileGroups(folder);
    platform::RemoveStrayTemporaries(folder);
}

bool WritePlayerFilesTogether(const std::vector<SPlayerFileWrite>& files) {
    if (files.empty()) return false;
    // Every file is checked before anything is written, so one protected or unreachable file stops
    // the whole group.
    const std::string first = platform::SjisToUtf8(files.front().file->GetName());
    for (const SPlayerFileWrite& write : files) {
        if (!write.file->CheckReplaceable()) {
            KLOG_ERROR("%s and the files written with it are not written in this run",
                       first.c_str());
            return false;
        }
    }
    // Only the first file's folder is created; the loop below returns false for any file whose
    // host folder differs.
    MakeDirectories(SplitDirName(GetFullPath(files.front().file->GetName())).first);
    std::string folder;
    std::vector<std::string> names;
    for (const SPlayerFileWrite& write : files) {
        const std::string host = HostName(write.file->GetName());
        const size_t slash = host.rfind('/');
        if (slash == std::string::npos) return false;
        if (names.empty()) folder = host.substr(0, slash);
        if (host.substr(0, slash) != folder) return false;  // one folder holds the group
        names.push_back(host.substr(slash + 1));
    }
    // The group is named after the first file, and the files are staged in order until one fails;
    // a staging or commit failure drops the group and leaves the old files.
    platform::FileGroup group(folder, names.front());
    bool staged = true;
    for (size_t i = 0; staged && i < files.size(); ++i)
        staged = group.Stage(names[i], files[i].bytes->data(), files[i].bytes->size());
    if (!staged || !group.Commit()) {
        group.Drop();
        KLOG_ERROR("cannot write %s and the files written with it; they stay as they were",
                   first.c_str());
        return false;
    }
    // Committed: a move that fails now is completed at the next start.
    group.Finish();
    return true;
}

void CPlayerFileGuard::SetName(const std::string& name) {
    m_Name = name;
    m_Protected = false;
}

CPlayerFileGuard::EReadResult CPlayerFileGuard::_Read(std::vector<uint8_t>& bytes, size_t maxSize) {
    bytes.clear();
    if (m_Name.empty()) return EReadResult::kMissing;
    const std::string host = HostName(m_Name);
    if (platform::ReadWholeFile(host, bytes, maxSize)) return EReadResult::kRead;
    const int error = errno;
    // ENOENT or ENOTDIR means there is no file; EFBIG is treated as damage; any other error
    // protects the file.
    if (error == ENOENT || error == ENOTDIR) return EReadResult::kMissing;
    if (error == EFBIG) {
        KLOG_WARN("%s is larger than the %zu bytes it can need", host.c_str(), maxSize);
        return EReadResult::kDamaged;
    }
    _Protect(host, error);
    return EReadResult::kKept;
}

void CPlayerFileGuard::_Protect(const std::string& host, int error) {
    // Not damaged, only out of reach (rights, a link, a FIFO, a read error): the player's
    // data may well be whole, so nothing may replace it in this run.
    KLOG_ERROR("cannot read %s (%s); it is kept as it is and not written in this run", host.c_str(),
               std::strerror(error));
    m_Protected = true;
}

bool CPlayerFileGuard::CheckReplaceable() {
    if (m_Name.empty() || m_Protected) return false;
    const std::string host = HostName(m_Name);
    platform::FileHandle file;
    if (file.OpenRead(host)) return true;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return true;
    _Protect(host, error);
    return false;
}

bool CPlayerFileGuard::Load(size_t maxSize, const Parser& parse, bool* damaged) {
    if (damaged) *damaged = false;
    std::vector<uint8_t> bytes;
    // Missing and kept files return without marking damage; only a parse refusal or an oversized
    // file reaches _SetAside below.
    switch (_Read(bytes, maxSize)) {
        case EReadResult::kMissing:
        case EReadResult::kKept:
            return false;
        case EReadResult::kRead: {
            std::string why;
            if (parse(bytes, why)) return true;
            KLOG_WARN("%s: %s", why.c_str(), platform::SjisToUtf8(m_Name).c_str());
            break;
        }
        case EReadResult::kDamaged:
            break;
    }
    if (damaged) *damaged = true;
    // The result is not passed on: when setting aside fails the file is protected, which the owner
    // sees through IsProtected.
    _SetAside();
    return false;
}

bool CPlayerFileGuard::_SetAside() {
    if (KeepDamagedFile(m_Name)) return true;
    KLOG_ERROR("%s stays as it is and is not written in this run",
               platform::SjisToUtf8(m_Name).c_str());
    m_Protected = true;
    return false;
}

bool CPlayerFileGuard::Write(const void* data, size_t size) const {
    if (m_Name.empty()) return false;
    // The protected check comes before any folder creation, so a protected file leaves the disk
    // unchanged.
    if (m_Protected) {
        KLOG_WARN("%s is protected in this run; not written", platform::SjisToUtf8(m_Name).c_str());
        return false;
    }
    const std::string dir = SplitDirName(GetFullPath(m_Name)).first;
    if (!dir.empty()) MakeDirectories(dir);
    if (WriteFileSafely(m_Name, data, size)) return true;
    KLOG_ERROR("cannot write %s", platform::SjisToUtf8(m_Name).c_str());
    return false;
}
