#include "file/zip_archive_file.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "file/pack_format.h"
#include "file/pack_index.h"
#include "file/path.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {

// Parsed indexes of the archives read lately, known by the file's identity: device, inode,
// size and change times. A rewrite or replacement of an archive changes one of them, so an
// unchanged archive is not read again for every resource. File times are coarse (a clock
// tick, two seconds on some file systems): an archive changed shortly before its index was
// read could change again without a new time, so such an entry is checked against the
// index bytes until it is old enough to be trusted.
class CArchiveIndexCache {
public:
    using Key = platform::FileHandle::Identity;

    // The cached index, or null; `trusted` false when the bytes must be compared.
    std::shared_ptr<const CPackIndex> Get(const Key& key, bool& trusted) {
        std::lock_guard lock(m_Mutex);
        for (const SItem& item : m_Items) {
            if (!(item.key == key)) continue;
            trusted =
                key.changedNs + kSettleNs < item.readNs && key.modifiedNs + kSettleNs < item.readNs;
            return item.index;
        }
        return nullptr;
    }
    void Put(const Key& key, std::shared_ptr<const CPackIndex> index, int64_t readNs) {
        std::lock_guard lock(m_Mutex);
        std::erase_if(m_Items, [&](const SItem& item) {
            return item.key.device == key.device && item.key.inode == key.inode;
        });
        if (m_Items.size() >= kMaxArchives) m_Items.erase(m_Items.begin());
        m_Items.push_back({key, std::move(index), readNs});
    }

private:
    struct SItem {
        Key key;
        std::shared_ptr<const CPackIndex> index;
        int64_t readNs;  // wall clock when the index bytes were read
    };
    static constexpr size_t kMaxArchives = 16;
    static constexpr int64_t kSettleNs = 3'000'000'000;
    std::mutex m_Mutex;
    std::vector<SItem> m_Items;
};

CArchiveIndexCache& IndexCache() {
    static CArchiveIndexCache cache;
    return cache;
}

int64_t WallClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Reads and checks the header of an open archive and reads its index bytes.
bool ReadIndexBytes(CWin32File& archive, std::vector<uint8_t>& raw) {
    uint8_t header[kPackHeaderSize];
    if (!archive.Read(header, sizeof(header))) return false;
    platform::ByteCursor headerIn(header, sizeof(header));
    PackKind kind;
    uint32_t indexSize = 0;
    if (!ReadPackHeader(headerIn, kind, indexSize) || kind != PackKind::Archive) return false;
    uint32_t fileSize = archive.GetSize();
    if (fileSize == 0xFFFFFFFFu || indexSize > fileSize - kPackHeaderSize) return false;
    raw.resize(indexSize);
    return archive.Read(raw.data(), indexSize);
}

// The archive's index, from the cache when the file is unchanged; null when the archive is
// not usable.
std::shared_ptr<const CPackIndex> LoadIndex(CWin32File& archive, const std::string& path) {
    platform::FileHandle::Identity id;
    const bool known = archive.Handle().GetIdentity(id);
    bool trusted = false;
    std::shared_ptr<const CPackIndex> cached = known ? IndexCache().Get(id, trusted) : nullptr;
    if (cached && trusted) return cached;
    const int64_t readNs = WallClockNs();
    std::vector<uint8_t> raw;
    if (!ReadIndexBytes(archive, raw)) return nullptr;
    if (cached && cached->GetRaw() == raw) {
        IndexCache().Put(id, cached, readNs);
        return cached;
    }
    std::string why;
    auto index = std::make_shared<const CPackIndex>(std::move(raw), &why);
    if (!why.empty())
        KLOG_WARN("damaged index (%s): %s", why.c_str(), platform::SjisToUtf8(path).c_str());
    if (known) IndexCache().Put(id, index, readNs);
    return index;
}

}  // namespace

bool FindArchive(const std::string& fullPath, SArchiveLocation& out) {
    std::string r = fullPath;
    while (true) {
        std::string p = GetParentPath(r);
        if (p == r) return false;
        std::string candidate = p + ".pak";
        if (FileExists(candidate)) {
            out.archivePath = candidate;
            out.entryName = fullPath.size() > p.size() ? fullPath.substr(p.size() + 1) : "";
            return true;
        }
        r = candidate;
    }
}

int CZipArchiveFile::_Load(const std::string& fullPath) {
    SArchiveLocation location;
    if (!FindArchive(fullPath, location)) return 0;
    CWin32File archive;
    if (!archive.OpenRead(location.archivePath)) return 0;
    std::string want = ToLowerPath(CollapseBackslashes(ToBackslash(location.entryName)));
    std::string wantSlash = ToSlash(want);
    std::shared_ptr<const CPackIndex> index = LoadIndex(archive, location.archivePath);
    if (!index) return 0;
    SPackEntry entry;
    if (!index->Find(want, wantSlash, entry)) return -1;
    return _ReadBlock(archive, entry.offset, entry.size) ? 1 : -1;
}
