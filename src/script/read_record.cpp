/*
 * Keeps the ids of commands seen in one scene script, with one file per script. Open saves the
 * previous script's record, clears the lists, names the new file and loads it through Parse. Mark
 * appends each new id, and Save writes the count and then the ids. m_Ids keeps first-seen order
 * for the file, while m_Seen answers Contains.
 */
#include "script/read_record.h"

#include "platform/byte_cursor.h"
#include "platform/file_system.h"

void CReadRecord::_Clear() {
    m_Ids.clear();
    m_Seen.clear();
}

std::string CReadRecord::FileNameFor(const std::string& scriptPath) {
    std::string name;
    for (const std::string& part : platform::SplitEnginePath(scriptPath))
        if (part != "." && part != "..") name += "\\" + part;
    return name.empty() ? name : "save\\read" + name;
}

bool CReadRecord::Parse(const uint8_t* data, size_t size, std::vector<uint32_t>& ids,
                        std::string* why) {
    ids.clear();
    platform::ByteCursor in(data, size);
    uint32_t count = 0;
    if (!in.U32(count)) {
        if (why) *why = "file shorter than its count";
        return false;
    }
    // Dividing the bytes left by 4, rather than multiplying count by 4, cannot overflow for a huge
    // count. Trailing bytes beyond the ids are accepted.
    if (in.Left() / 4 < count) {
        if (why) *why = "count " + std::to_string(count) + " runs past the end of the file";
        return false;
    }
    ids.resize(count);
    // Each read succeeds because the count was checked against the data above.
    for (uint32_t& id : ids) in.U32(id);
    return true;
}

void CReadRecord::Open(const std::string& scriptPath) {
    // Saving before renaming writes the previous record under its own name, before m_File takes
    // the new one.
    Save();
    _Clear();
    m_File.SetName(FileNameFor(scriptPath));
    std::vector<uint32_t> ids;
    const auto parse = [&ids](const std::vector<uint8_t>& bytes, std::string& why) {
        return Parse(bytes.data(), bytes.size(), ids, &why);
    };
    if (m_File.Load(kMaxFileSize, parse))
        for (uint32_t id : ids) Mark(id);
}

bool CReadRecord::Save() const {
    if (GetFileName().empty()) return true;
    std::vector<uint8_t> bytes;
    bytes.reserve(4 + 4 * m_Ids.size());
    platform::ByteWriter out(bytes);
    out.U32(uint32_t(m_Ids.size()));
    for (uint32_t id : m_Ids) out.U32(id);
    return m_File.Write(bytes.data(), bytes.size());
}

void CReadRecord::Mark(uint32_t id) {
    if (m_Seen.insert(id).second) m_Ids.push_back(id);
}
