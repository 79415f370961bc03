/*
 * Reads and writes variable stores as save files. A file holds 4 bytes with the payload's size
 * (reading skips them), then the compressed payload. The payload has a 12-byte header (number
 * count, text count, raw size), the numbers, length-prefixed texts and a raw block. ParseSaveFile
 * decodes under a size cap, ParseSavePayload splits the result, and AcceptSaveFile also demands
 * the store's exact shape and no extra bytes. CVariableStore holds the values, returns a shared
 * dummy for any out-of-range index, and loads and saves through m_File with AcceptSaveFile as its
 * check.
 */
#include "script/variable_store.h"

#include <algorithm>
#include <cstring>

#include "file/zip_buffer.h"
#include "platform/byte_cursor.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kSaveLevel = 9;

int32_t& DummyNumber() {
    // All out-of-range writes land in this one static, never in a store. An out-of-range read
    // returns whatever was last written there.
    static int32_t dummy = 0;
    return dummy;
}

std::string& DummyText() {
    static std::string dummy;
    return dummy;
}

bool Refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool ParseSavePayload(const uint8_t* data, size_t size, SSavePayload& out, std::string* why) {
    out = SSavePayload{};
    platform::ByteCursor in(data, size);
    uint32_t intCount = 0, strCount = 0, rawSize = 0;
    if (!in.U32(intCount) || !in.U32(strCount) || !in.U32(rawSize))
        return Refuse(why, "payload shorter than its 12-byte header");
    out.intCount = int32_t(intCount);
    out.strCount = int32_t(strCount);
    // A count above INT32_MAX turns negative in the cast and is refused here.
    if (out.intCount < 0 || out.strCount < 0) return Refuse(why, "negative variable count");
    // Dividing the bytes left, instead of multiplying the count, cannot overflow: 10 numbers need
    // 40 bytes left.
    if (in.Left() / 4 < intCount) return Refuse(why, "payload too short for its numbers");
    out.numbers.resize(intCount);
    for (int32_t& n : out.numbers) in.I32(n);
    // Every text takes at least its 4-byte length.
    if (in.Left() / 4 < strCount) return Refuse(why, "payload too short for its texts");
    out.texts.resize(strCount);
    for (uint32_t i = 0; i < strCount; ++i) {
        uint32_t length = 0;
        in.U32(length);
        const uint8_t* bytes = in.Take(length);
        if (!bytes) return Refuse(why, "text " + std::to_string(i) + " runs past the payload");
        const char* text = reinterpret_cast<const char*>(bytes);
        // A text stops at its first NUL within its length, so the NUL that BuildSavePayload writes
        // is dropped: length 6 over "hello" and a NUL gives "hello".
        out.texts[i].assign(text, strnlen(text, length));
    }
    const uint8_t* raw = in.Take(rawSize);
    if (!raw) return Refuse(why, "payload too short for its raw block");
    out.raw.assign(raw, raw + rawSize);
    // Leftover bytes are only counted here; AcceptSaveFile refuses them.
    out.trailing = in.Left();
    return true;
}

uint32_t MaxSavePayloadSize(int32_t intCount, int32_t strCount) {
    const uint64_t size =
        12 + 4 * (uint64_t(std::max(intCount, 0)) + std::max(strCount, 0)) + kMaxStoreTextBytes;
    return uint32_t(std::min<uint64_t>(size, UINT32_MAX));
}

bool ParseSaveFile(const uint8_t* data, size_t size, SSavePayload& out, std::string* why,
                   uint32_t maxPayload) {
    out = SSavePayload{};
    // The leading 4 bytes are not compared with anything; the decode limit is what bounds the
    // output.
    if (size <= 4) return Refuse(why, "file of 4 bytes or fewer");
    // SetDecodeSource takes a 32-bit size, so a larger block is refused before the cast.
    if (size - 4 > 0xFFFFFFFFu) return Refuse(why, "file too large");
    std::vector<uint8_t> block(data + 4, data + size);
    CZipBuffer zip;
    zip.SetDecodeLimit(maxPayload);
    zip.SetDecodeSource(block.data(), uint32_t(block.size()));
    if (!zip.Decode()) return Refuse(why, "compressed block does not decode");
    return ParseSavePayload(zip.GetDecoded(), zip.GetDecodedSize(), out, why);
}

bool AcceptSaveFile(const uint8_t* data, size_t size, int32_t intCount, int32_t strCount,
                    SSavePayload& out, std::string* why) {
    if (!ParseSaveFile(data, size, out, why, MaxSavePayloadSize(intCount, strCount))) return false;
    // The counts must match exactly: a file with fewer numbers than the store is refused, not
    // padded.
    if (out.intCount != intCount || out.strCount != strCount)
        return Refuse(why, "shape " + std::to_string(out.intCount) + "/" +
                               std::to_string(out.strCount) + " differs from the store's " +
                               std::to_string(intCount) + "/" + std::to_string(strCount));
    // BuildSavePayload always writes a raw size of 0, so any raw block comes from another writer.
    if (!out.raw.empty())
        return Refuse(
            why, "raw block of " + std::to_string(out.raw.size()) + " bytes (the store has none)");
    if (out.trailing)
        return Refuse(why, std::to_string(out.trailing) + " bytes after the last text");
    return true;
}

std::vector<uint8_t> BuildSavePayload(const std::vector<int32_t>& numbers,
                                      const std::vector<std::string>& texts) {
    std::vector<uint8_t> bytes;
    platform::ByteWriter out(bytes);
    out.U32(uint32_t(numbers.size()));
    out.U32(uint32_t(texts.size()));
    out.U32(0);
    for (int32_t n : numbers) out.I32(n);
    for (const std::string& text : texts) {
        // A text ends at its first NUL, as it does when it is read back.
        size_t length = strnlen(text.c_str(), text.size());
        // An empty text, or one that starts with a NUL, is written as length 0 with no bytes. Any
        // other text is written with its NUL: "abc" becomes length 4, then a, b, c and 0.
        out.U32(length ? uint32_t(length + 1) : 0);
        if (length) out.Bytes(text.c_str(), length + 1);
    }
    return bytes;
}

// Only the values are copied; m_File is default-constructed and not taken from other.
CVariableStore::CVariableStore(const CVariableStore& other)
    : m_Numbers(other.m_Numbers), m_Texts(other.m_Texts) {}

CVariableStore& CVariableStore::operator=(const CVariableStore& other) {
    if (this != &other) {
        m_Numbers = other.m_Numbers;
        m_Texts = other.m_Texts;
    }
    return *this;
}

void CVariableStore::SetIntCount(int32_t n) {
    // A count of 0 or less gives an empty store, in which every index reaches the dummy.
    m_Numbers.assign(size_t(n > 0 ? n : 0), 0);
}

void CVariableStore::SetStrCount(int32_t n) {
    m_Texts.assign(size_t(n > 0 ? n : 0), std::string());
}

int32_t& CVariableStore::Int(int32_t index) {
    if (index < 0 || size_t(index) >= m_Numbers.size()) return DummyNumber();
    return m_Numbers[size_t(index)];
}

std::string& CVariableStore::Str(int32_t index) {
    if (index < 0 || size_t(index) >= m_Texts.size()) return DummyText();
    return m_Texts[size_t(index)];
}

int32_t CVariableStore::Int(int32_t index) const {
    // Goes through the non-const overload, so an out-of-range read returns the dummy's value.
    return const_cast<CVariableStore*>(this)->Int(index);
}

const std::string& CVariableStore::Str(int32_t index) const {
    return const_cast<CVariableStore*>(this)->Str(index);
}

void CVariableStore::Reset() {
    std::fill(m_Numbers.begin(), m_Numbers.end(), 0);
    for (std::string& text : m_Texts) text.clear();
}

bool CVariableStore::Load() {
    // Reset first: a failed load leaves zeros and empty texts while keeping the store's counts.
    Reset();
    // The file of the largest payload this store can need, compressed as badly as zlib can.
    const uint32_t maxPayload = MaxSavePayloadSize(GetIntCount(), GetStrCount());
    // Worst case for a file: the 4-byte size, the compress bound of the largest payload, and 64
    // bytes more.
    const size_t maxFile = 4 + size_t(CZipBuffer::CompressBound(maxPayload)) + 64;
    SSavePayload payload;
    const auto parse = [&](const std::vector<uint8_t>& bytes, std::string& why) {
        return AcceptSaveFile(bytes.data(), bytes.size(), GetIntCount(), GetStrCount(), payload,
                              &why);
    };
    bool damaged = false;
    // The values are moved in only when m_File accepted a file through parse.
    if (m_File.Load(maxFile, parse, &damaged)) {
        m_Numbers = std::move(payload.numbers);
        m_Texts = std::move(payload.texts);
        return true;
    }
    // The player's old bytes were set aside before the fresh file takes their place.
    if (damaged && !m_File.IsProtected()) Save();
    return false;
}

bool CVariableStore::BuildFile(std::vector<uint8_t>& file) const {
    file.clear();
    std::vector<uint8_t> payload = BuildPayload();
    CZipBuffer zip;
    zip.SetEncodeSource(payload.data(), uint32_t(payload.size()));
    if (!zip.Encode(kSaveLevel)) return false;
    file.reserve(4 + zip.GetEncodedSize());
    // The 4-byte header is the uncompressed payload size.
    platform::ByteWriter(file).U32(uint32_t(payload.size()));
    file.insert(file.end(), zip.GetEncoded(), zip.GetEncoded() + zip.GetEncodedSize());
    return true;
}

bool CVariableStore::Save() const {
    std::vector<uint8_t> file;
    // A store without a file name is never written.
    if (GetFileName().empty() || !BuildFile(file)) return false;
    return m_File.Write(file.data(), file.size());
}
