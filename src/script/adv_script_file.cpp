/*
 * Reads and writes the script file image through byte cursors: magic, record count, then per
 * record the fixed integers followed by length-prefixed texts, aux text first and then the 32
 * strings. Reading checks each length before use and returns the first failure in the result.
 * Writing appends the same fields in the same order.
 */
#include "script/adv_script_file.h"

#include <cstring>

#include "platform/byte_cursor.h"

namespace {

using platform::ByteCursor;
using platform::ByteWriter;

// A text is L (including its NUL) and L bytes; the last byte counts as NUL and the text
// ends at the first NUL.
bool ReadText(ByteCursor& in, std::string& text, AdvScriptReadResult& result) {
    uint32_t length;
    if (!in.U32(length)) {
        result.problem = "text length past the end of the data";
        return false;
    }
    // Length 0 is refused because a text has no last byte to count as its NUL.
    if (length == 0) {
        result.problem = "text length 0";
        return false;
    }
    const uint8_t* bytes = in.Take(length);
    if (!bytes) {
        result.problem = "text of " + std::to_string(length) + " bytes past the end of the data";
        return false;
    }
    // Example: length 4 with bytes a,b,0,0 gives body 3, a NUL at 2, text "ab" and textsExact
    // false; length 3 with a,b,0 is exact.
    const size_t body = length - 1;
    const void* nul = std::memchr(bytes, 0, body);
    const size_t used = nul ? size_t(static_cast<const uint8_t*>(nul) - bytes) : body;
    if (nul || bytes[body] != 0) result.textsExact = false;
    text.assign(reinterpret_cast<const char*>(bytes), used);
    return true;
}

bool ReadRecord(ByteCursor& in, CAdvCommand& record, AdvScriptReadResult& result) {
    // Once 212 bytes are known to remain, the fixed reads below cannot run short, which is why
    // their results go unchecked.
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

void PutText(ByteWriter& out, const std::string& text) {
    // strlen stops at the first NUL, so bytes after an inner NUL in the string are not written.
    const size_t length = std::strlen(text.c_str());
    out.U32(uint32_t(length + 1));
    out.Bytes(text.c_str(), length + 1);
}

}  // namespace

AdvScriptReadResult ReadAdvScript(const uint8_t* data, size_t size,
                                  std::vector<CAdvCommand>& records) {
    AdvScriptReadResult result;
    records.clear();
    ByteCursor in(data, size);
    // Only the magic field is compared, with strncmp up to its NUL.
    const uint8_t* magic = in.Take(kAdvScriptMagicSize);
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
    // Each record needs at least 377 bytes, so 1000 bytes left allows at most 2; this keeps resize
    // from acting on an impossible count.
    if (count > in.Left() / kAdvRecordMinSize) {
        result.problem = "record count " + std::to_string(count) + " larger than the file can hold";
        return result;
    }
    records.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadRecord(in, records[i], result)) {
            // The offset is where the cursor stopped inside the failing record.
            result.problem = "record " + std::to_string(i) + " at offset " +
                             std::to_string(in.Offset()) + ": " + result.problem;
            records.clear();
            return result;
        }
    }
    result.ok = true;
    // Bytes after the last record do not fail the read; only their count is reported.
    result.trailingBytes = in.Left();
    return result;
}

void AppendAdvScriptHeader(std::vector<uint8_t>& out, uint32_t count) {
    ByteWriter writer(out);
    writer.Bytes(kAdvScriptMagic, kAdvScriptMagicSize);
    writer.U32(count);
}

void AppendAdvCommand(std::vector<uint8_t>& bytes, const CAdvCommand& record) {
    ByteWriter out(bytes);
    out.U32(record.id);
    out.I32(record.auxValue1);
    out.I32(record.auxValue2);
    out.I32(record.kind);
    for (int32_t value : record.num) out.I32(value);
    out.U32(record.next);
    for (uint32_t target : record.branch) out.U32(target);
    PutText(out, record.auxText);
    for (const std::string& text : record.str) PutText(out, text);
}
