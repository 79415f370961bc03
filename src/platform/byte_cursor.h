// Bounded reading and writing of little- and big-endian fields: the one way every reader of
// outside data (archives, compressed blocks, pictures, sounds, scripts, stores, the tools and
// the fuzz targets) takes its bytes apart, and the way the writers put them together.
//
// A ByteCursor never reads past its end. A read that does not fit takes nothing, answers
// false (or null) and marks the cursor as overrun; IsOverrun() stays true from then on, so a
// reader may take a run of fields and check once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(const void* data, size_t size)
        : m_Data(static_cast<const uint8_t*>(data)), m_Size(data ? size : 0) {}

    size_t Size() const { return m_Size; }
    size_t Offset() const { return m_Offset; }
    size_t Left() const { return m_Size - m_Offset; }
    bool AtEnd() const { return m_Offset == m_Size; }
    // True once a read wanted more than was left.
    bool IsOverrun() const { return m_Overrun; }

    // The next n bytes (the cursor moves past them), or null when fewer are left.
    const uint8_t* Take(size_t n) {
        if (n > Left()) {
            m_Overrun = true;
            return nullptr;
        }
        const uint8_t* p = m_Data + m_Offset;
        m_Offset += n;
        return p;
    }
    bool Skip(size_t n) { return Take(n) != nullptr; }
    // Moves to an absolute offset; false (and no move) past the end.
    bool Seek(size_t offset) {
        if (offset > m_Size) {
            m_Overrun = true;
            return false;
        }
        m_Offset = offset;
        return true;
    }
    // Copies the next n bytes out.
    bool Read(void* out, size_t n) {
        const uint8_t* p = Take(n);
        if (p && n) std::memcpy(out, p, n);
        return p != nullptr;
    }
    // Takes bytes.size() bytes; true when they are there and equal to `bytes`.
    bool Match(std::string_view bytes) {
        const uint8_t* p = Take(bytes.size());
        return p && std::memcmp(p, bytes.data(), bytes.size()) == 0;
    }
    // A cursor over the next n bytes (this one moves past them); empty and overrun when fewer
    // are left.
    ByteCursor Sub(size_t n) {
        const uint8_t* p = Take(n);
        ByteCursor sub(p, p ? n : 0);
        sub.m_Overrun = !p;
        return sub;
    }

    bool U8(uint8_t& v) { return _Little(v); }
    bool U16(uint16_t& v) { return _Little(v); }
    bool U32(uint32_t& v) { return _Little(v); }
    bool I32(int32_t& v) {
        uint32_t raw = 0;
        if (!U32(raw)) return false;
        v = int32_t(raw);
        return true;
    }
    bool U16BE(uint16_t& v) { return _Big(v); }
    bool U32BE(uint32_t& v) { return _Big(v); }

private:
    template <typename T>
    bool _Little(T& v) {
        const uint8_t* p = Take(sizeof(T));
        if (!p) return false;
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) value = T(value | T(p[i]) << (8 * i));
        v = value;
        return true;
    }
    template <typename T>
    bool _Big(T& v) {
        const uint8_t* p = Take(sizeof(T));
        if (!p) return false;
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) value = T(T(value << 8) | p[i]);
        v = value;
        return true;
    }

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Offset = 0;
    bool m_Overrun = false;
};

// Appends fields to a byte vector; Set* rewrites a field already written (a size known only
// at the end) and answers false, changing nothing, when it would reach past the end.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : m_Out(out) {}

    size_t Size() const { return m_Out.size(); }

    void U8(uint8_t v) { m_Out.push_back(v); }
    void U16(uint16_t v) { _Little(v); }
    void U32(uint32_t v) { _Little(v); }
    void I32(int32_t v) { _Little(uint32_t(v)); }
    void U16BE(uint16_t v) { _Big(v); }
    void U32BE(uint32_t v) { _Big(v); }
    void Bytes(const void* data, size_t n) {
        const size_t at = m_Out.size();
        m_Out.resize(at + n);
        if (n) std::memcpy(m_Out.data() + at, data, n);
    }
    void Bytes(std::string_view bytes) { Bytes(bytes.data(), bytes.size()); }
    // n zero bytes.
    void Zeros(size_t n) { m_Out.insert(m_Out.end(), n, uint8_t(0)); }

    bool SetU16(size_t at, uint16_t v) { return _SetLittle(at, v); }
    bool SetU32(size_t at, uint32_t v) { return _SetLittle(at, v); }

private:
    template <typename T>
    void _Little(T v) {
        for (size_t i = 0; i < sizeof(T); ++i) m_Out.push_back(uint8_t(v >> (8 * i)));
    }
    template <typename T>
    void _Big(T v) {
        for (size_t i = sizeof(T); i-- > 0;) m_Out.push_back(uint8_t(v >> (8 * i)));
    }
    template <typename T>
    bool _SetLittle(size_t at, T v) {
        if (at > m_Out.size() || m_Out.size() - at < sizeof(T)) return false;
        for (size_t i = 0; i < sizeof(T); ++i) m_Out[at + i] = uint8_t(v >> (8 * i));
        return true;
    }

    std::vector<uint8_t>& m_Out;
};

}  // namespace platform
