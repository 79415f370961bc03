#include "file/zip_single_file.h"

#include <vector>

#include "file/pack_format.h"
#include "file/path.h"

namespace {

// Opens the single packed file for fullPath and reads its header and record; true when the
// stored name is the requested one. offset and size are the decoded block position.
bool OpenMatching(const std::string& fullPath, CWin32File& file, uint32_t& offset, uint32_t& size) {
    std::string want = ToLowerPath(SplitDirName(fullPath).second);
    if (!file.OpenRead(SinglePackedFileName(fullPath))) return false;
    uint8_t header[kPackHeaderSize];
    if (!file.Read(header, sizeof(header))) return false;
    platform::ByteCursor headerIn(header, sizeof(header));
    PackKind kind;
    uint32_t nameLen = 0;
    if (!ReadPackHeader(headerIn, kind, nameLen) || kind != PackKind::Single ||
        nameLen > kPackMaxNameBytes)
        return false;
    std::vector<uint8_t> record(nameLen + 8);
    if (!file.Read(record.data(), nameLen + 8)) return false;
    platform::ByteCursor recordIn(record.data(), record.size());
    SPackEntry entry;
    if (!ReadPackRecord(recordIn, nameLen, entry) || ToLowerPath(entry.name) != want) return false;
    offset = entry.offset;
    size = entry.size;
    return true;
}

}  // namespace

bool SinglePackedFileMatches(const std::string& fullPath) {
    if (!FileExists(SinglePackedFileName(fullPath))) return false;
    CWin32File file;
    uint32_t offset = 0, size = 0;
    return OpenMatching(fullPath, file, offset, size);
}

int CZipSingleFile::_Load(const std::string& fullPath) {
    CWin32File file;
    uint32_t offset = 0, size = 0;
    if (!OpenMatching(fullPath, file, offset, size)) return 0;
    return _ReadBlock(file, offset, size) ? 1 : 0;
}
