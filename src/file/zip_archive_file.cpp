#include "file/zip_archive_file.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "file/pack_format.h"
#include "file/path.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {

// An archive's index, searchable by lower-cased name.
struct SArchiveIndex {
    std::vector<uint8_t> raw;  // the index bytes it was parsed from
    std::vector<SPackEntry> entries;
    std::unordered_map<std::string, size_t> firstByName;

    // Position of the first entry whose lower-cased name equals a or b; -1 when none.
    long Find(const std::string& a, const std::string& b) const {
        auto ia = firstByName.find(a);
        auto ib = firstByName.find(b);
        long pa = ia == firstByName.end() ? -1 : long(ia->second);
        long pb = ib == firstByName.end() ? -1 : long(ib->second);
        if (pa < 0) return pb;
        if (pb < 0) return pa;
        return std::min(pa, pb);
    }
};

// Parsed indexes of the archives read lately. Every load still reads the header and the
// index bytes, as an uncached load does; only their parse is reused, and only when the
// bytes are the very same, so a changed archive always answers from its new index.
class CArchiveIndexCache {
public:
    std::shared_ptr<const SArchiveIndex> Get(uint64_t device, uint64_t inode,
                                             const std::vector<uint8_t>& raw) {
        std::lock_guard lock(m_Mutex);
        for (const SItem& item : m_Items)
            if (item.device == device && item.inode == inode && item.index->raw == raw)
                return item.index;
        return nullptr;
    }
    void Put(uint64_t device, uint64_t inode, std::shared_ptr<const SArchiveIndex> index) {
        std::lock_guard lock(m_Mutex);
        std::erase_if(m_Items, [&](const SItem& item) {
            return item.device == device && item.inode == inode;
        });
        if (m_Items.size() >= kMaxArchives) m_Items.erase(m_Items.begin());
        m_Items.push_back({device, inode, std::move(index)});
    }

private:
    struct SItem {
        uint64_t device, inode;
        std::shared_ptr<const SArchiveIndex> index;
    };
    static constexpr size_t kMaxArchives = 16;
    std::mutex m_Mutex;
    std::vector<SItem> m_Items;
};

CArchiveIndexCache& IndexCache() {
    static CArchiveIndexCache cache;
    return cache;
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

// The parsed index; `why` says what is damaged (empty when nothing is).
std::shared_ptr<const SArchiveIndex> ParseIndex(std::vector<uint8_t> raw, std::string& why) {
    auto index = std::make_shared<SArchiveIndex>();
    index->raw = std::move(raw);
    why.clear();
    ParsePackIndex(index->raw.data(), index->raw.size(), index->entries, &why);
    for (size_t i = 0; i < index->entries.size(); ++i) {
        const SPackEntry& entry = index->entries[i];
        if (entry.usable) index->firstByName.emplace(ToLowerPath(entry.name), i);
    }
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

    std::vector<uint8_t> raw;
    if (!ReadIndexBytes(archive, raw)) return 0;
    platform::FileHandle::Identity id;
    bool known = archive.Handle().GetIdentity(id);
    std::shared_ptr<const SArchiveIndex> index =
        known ? IndexCache().Get(id.device, id.inode, raw) : nullptr;
    if (!index) {
        std::string why;
        index = ParseIndex(std::move(raw), why);
        if (!why.empty()) {
            KLOG_WARN("damaged index (%s): %s", why.c_str(),
                      platform::SjisToUtf8(location.archivePath).c_str());
        }
        if (known) IndexCache().Put(id.device, id.inode, index);
    }
    long found = index->Find(want, wantSlash);
    if (found < 0) return -1;
    const SPackEntry& entry = index->entries[size_t(found)];
    return _ReadBlock(archive, entry.offset, entry.size) ? 1 : -1;
}
