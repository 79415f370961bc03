/*
 * Reads one compressed block of a container into m_Zip, decodes it and hands the decoded bytes to
 * SetData; every failure returns false.
 */
#include "file/packed_file_base.h"

#include <cstdlib>
#include <memory>

#include "platform/log.h"

bool CPackedFileBase::_ReadBlock(CWin32File& container, uint32_t offset, uint32_t size) {
    uint32_t containerSize = container.GetSize();
    // Comparing size with containerSize - offset avoids wrapping: offset 90 and size 20 in a
    // 100-byte container leave only 10 bytes, so the block is refused.
    if (containerSize == 0xFFFFFFFFu || offset > containerSize || size > containerSize - offset) {
        KLOG_WARN("block %u+%u lies outside the %u-byte container", offset, size, containerSize);
        return false;
    }
    if (!container.Seek(offset, 0)) return false;
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[size_t(size) + 8]);
    if (!raw || !container.Read(raw.get(), size)) return false;
    m_Zip.SetDecodeSource(raw.get(), size);
    if (!m_Zip.Decode()) {
        KLOG_WARN("block at %u does not decode", offset);
        m_Zip.FreeDecoded();
        return false;
    }
    SetData(m_Zip.GetDecoded(), m_Zip.GetDecodedSize());
    return true;
}
