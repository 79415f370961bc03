/*
 * Routes every CFile call to the owned IFileAccess chosen when it is opened: Create always uses a
 * plain file, while Load picks a plain, single packed or archive reader by what exists on disk.
 * LoadFileBytes pairs Load with ReadAll to bring a whole resource into a vector under one size
 * limit.
 */
#include "file/file.h"

#include "file/path.h"
#include "file/plain_file.h"
#include "file/zip_archive_file.h"
#include "file/zip_single_file.h"
#include "platform/log.h"

// No guard against system error dialogs is needed here: POSIX raises none for a missing
// drive or medium, so Load goes straight to the search.

bool CFile::Create(const std::string& name, bool truncate) {
    Close();
    auto plain = std::make_unique<CPlainFile>();
    if (!plain->Create(GetFullPath(name), truncate)) return false;
    m_Access = std::move(plain);
    return true;
}

bool CFile::Load(const std::string& name, uint32_t maxSize) {
    Close();
    if (name.empty()) return false;
    std::string full = GetFullPath(name);
    // A loose file wins over any packed form. Only the packed readers get the size limit, since
    // they must refuse a large entry before inflating it.
    if (FileExists(full)) {
        m_Access = std::make_unique<CPlainFile>();
    } else {
        std::unique_ptr<CPackedFileBase> packed;
        if (SinglePackedFileMatches(full))
            packed = std::make_unique<CZipSingleFile>();
        else
            packed = std::make_unique<CZipArchiveFile>();
        packed->SetSizeLimit(maxSize);
        m_Access = std::move(packed);
    }
    // Only 1 counts as success. 0 (nothing there) and -1 (unreadable) both drop the reader, so
    // IsOpen reports false.
    if (m_Access->Open(full) == 1) return true;
    Close();
    return false;
}

uint32_t CFile::Read(void* buffer, uint32_t itemSize, uint32_t count) {
    return m_Access ? m_Access->Read(buffer, itemSize, count) : 0;
}

uint32_t CFile::Write(const void* buffer, uint32_t itemSize, uint32_t count) {
    return m_Access ? m_Access->Write(buffer, itemSize, count) : 0;
}

uint32_t CFile::GetSize() {
    return m_Access ? m_Access->GetSize() : 0;
}

bool CFile::Seek(int32_t offset, int origin) {
    return m_Access && m_Access->Seek(offset, origin);
}

uint32_t CFile::Tell() {
    return m_Access ? m_Access->Tell() : 0;
}

void CFile::Rewind() {
    if (m_Access) m_Access->Rewind();
}

namespace {

// Reads everything from an open CFile, unless it holds more than maxSize bytes.
bool ReadAll(CFile& file, std::vector<uint8_t>& out, uint32_t maxSize) {
    uint32_t size = file.GetSize();
    if (size == 0xFFFFFFFFu) return false;
    if (size > maxSize) {
        KLOG_WARN("%u bytes, more than the %u its reader can use", size, maxSize);
        return false;
    }
    out.resize(size);
    // Reads the whole content as one item, so a short read returns 0 items and fails instead of
    // leaving a partly filled vector.
    if (size && file.Read(out.data(), size, 1) != 1) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

bool LoadFileBytes(const std::string& name, std::vector<uint8_t>& out, uint32_t maxSize) {
    out.clear();
    CFile file;
    // maxSize is checked twice: Load refuses packed entries before inflating them, and ReadAll
    // refuses loose files by their size.
    return file.Load(name, maxSize) && ReadAll(file, out, maxSize);
}
