#include "script/read_record.h"

#include "file/file.h"
#include "file/pack_format.h"
#include "file/path.h"
#include "file/safe_file.h"
#include "platform/file_system.h"
#include "platform/log.h"

void CReadRecord::_Clear() {
    m_Ids.clear();
    m_Seen.clear();
}

std::string CReadRecord::FileNameFor(const std::string& scriptPath) {
    std::string name = "save\\read";
    for (const std::string& part : platform::SplitEnginePath(scriptPath))
        if (part != "." && part != "..") name += "\\" + part;
    return name;
}

bool CReadRecord::Parse(const uint8_t* data, size_t size, std::vector<uint32_t>& ids,
                        std::string* why) {
    ids.clear();
    if (size < 4) {
        if (why) *why = "file shorter than its count";
        return false;
    }
    uint32_t count = ReadPackLE32(data);
    if ((size - 4) / 4 < count) {
        if (why) *why = "count " + std::to_string(count) + " runs past the end of the file";
        return false;
    }
    ids.reserve(count);
    for (uint32_t i = 0; i < count; ++i) ids.push_back(ReadPackLE32(data + 4 + 4 * size_t(i)));
    return true;
}

void CReadRecord::Open(const std::string& scriptPath) {
    Save();
    _Clear();
    m_FileName = FileNameFor(scriptPath);
    std::vector<uint8_t> bytes;
    if (!ReadPlainFile(m_FileName, bytes)) return;
    std::vector<uint32_t> ids;
    std::string why;
    if (!Parse(bytes.data(), bytes.size(), ids, &why)) {
        platform::LogSjis(platform::LogLevel::Warning, "CReadRecord::Open() " + why + ": ",
                          m_FileName);
        KeepDamagedFile(m_FileName);
        return;
    }
    for (uint32_t id : ids) Mark(id);
}

bool CReadRecord::Save() const {
    if (m_FileName.empty()) return true;
    std::vector<uint8_t> bytes;
    bytes.reserve(4 + 4 * m_Ids.size());
    AppendPackLE32(bytes, uint32_t(m_Ids.size()));
    for (uint32_t id : m_Ids) AppendPackLE32(bytes, id);
    MakeDirectories(SplitDirName(GetFullPath(m_FileName)).first);
    return WriteFileSafely(m_FileName, bytes.data(), bytes.size());
}

void CReadRecord::Mark(uint32_t id) {
    if (m_Seen.insert(id).second) m_Ids.push_back(id);
}
