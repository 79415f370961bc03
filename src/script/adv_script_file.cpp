#include "script/adv_script_file.h"

#include <cstring>

namespace {

// Reads little-endian fields from a byte range; every read checks what is left first.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    size_t Left() const { return m_Size - m_Offset; }
    size_t Offset() const { return m_Offset; }

    bool U32(uint32_t& value) {
        if (Left() < 4) return false;
        const uint8_t* p = m_Data + m_Offset;
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_Offset += 4;
        return true;
    }
    bool I32(int32_t& value) {
        uint32_t raw;
        if (!U32(raw)) return false;
        value = int32_t(raw);
        return true;
    }
    const uint8_t* Bytes(size_t count) {
        if (Left() < count) return nullptr;
        const uint8_t* p = m_Data + m_Offset;
        m_Offset += count;
        return p;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// A text is L (including its NUL) and L bytes; the last byte counts as NUL and the text
// ends at the first NUL.
bool ReadText(ByteReader& in, std::string& text, AdvScriptReadResult& result) {
    uint32_t length;
    if (!in.U32(length)) {
        result.problem = "text length past the end of the data";
        return false;
    }
    if (length == 0) {
        result.problem = "text length 0";
        return false;
    }
    const uint8_t* bytes = in.Bytes(length);
    if (!bytes) {
        result.problem = "text of " + std::to_string(length) + " bytes past the end of the data";
        return false;
    }
    const size_t body = length - 1;
    const void* nul = std::memchr(bytes, 0, body);
    const size_t used = nul ? size_t(static_cast<const uint8_t*>(nul) - bytes) : body;
    if (nul || bytes[body] != 0) result.textsExact = false;
    text.assign(reinterpret_cast<const char*>(bytes), used);
    return true;
}

bool ReadRecord(ByteReader& in, CAdvCommand& record, AdvScriptReadResult& result) {
    if (in.Left() < kAdvRecordFixedSize) {
        result.problem = "record cut short";
        return false;
    }
    in.U32(record.id);
    in.I32(record.auxValue1);
    in.I32(record.auxValue2);
    in.I32(record.kind);
    for (int32_t& value : record.num) in.I32(value);
    in.U32(record.next);
    for (uint32_t& target : record.branch) in.U32(target);
    if (!ReadText(in, record.auxText, result)) return false;
    for (std::string& text : record.str) {
        if (!ReadText(in, text, result)) return false;
    }
    return true;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 24));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    const size_t length = std::strlen(text.c_str());
    PutU32(out, uint32_t(length + 1));
    out.insert(out.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    out.push_back(0);
}

}  // namespace

AdvScriptReadResult ReadAdvScript(const uint8_t* data, size_t size,
                                  std::vector<CAdvCommand>& records) {
    AdvScriptReadResult result;
    records.clear();
    ByteReader in(data, size);
    const uint8_t* magic = in.Bytes(kAdvScriptMagicSize);
    if (!magic) {
        result.problem = "shorter than the magic";
        return result;
    }
    // The field is compared as a NUL-terminated string; what follows its NUL is not looked at.
    if (std::strncmp(reinterpret_cast<const char*>(magic), kAdvScriptMagic, kAdvScriptMagicSize) !=
        0) {
        result.problem = "not a script file (magic differs)";
        return result;
    }
    uint32_t count;
    if (!in.U32(count)) {
        result.problem = "record count missing";
        return result;
    }
    if (count > in.Left() / kAdvRecordMinSize) {
        result.problem = "record count " + std::to_string(count) + " larger than the file can hold";
        return result;
    }
    records.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadRecord(in, records[i], result)) {
            result.problem = "record " + std::to_string(i) + " at offset " +
                             std::to_string(in.Offset()) + ": " + result.problem;
            records.clear();
            return result;
        }
    }
    result.ok = true;
    result.trailingBytes = in.Left();
    return result;
}

void AppendAdvScriptHeader(std::vector<uint8_t>& out, uint32_t count) {
    out.insert(out.end(), kAdvScriptMagic, kAdvScriptMagic + kAdvScriptMagicSize);
    PutU32(out, count);
}

void AppendAdvCommand(std::vector<uint8_t>& out, const CAdvCommand& record) {
    PutU32(out, record.id);
    PutU32(out, uint32_t(record.auxValue1));
    PutU32(out, uint32_t(record.auxValue2));
    PutU32(out, uint32_t(record.kind));
    for (int32_t value : record.num) PutU32(out, uint32_t(value));
    PutU32(out, record.next);
    for (uint32_t target : record.branch) PutU32(out, target);
    PutText(out, record.auxText);
    for (const std::string& text : record.str) PutText(out, text);
}
