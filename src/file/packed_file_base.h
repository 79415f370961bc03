// What the two packed kinds share: the decoder that owns the content, and reading one
// compressed block out of a container into it.
#pragma once

#include "file/compress_file_base.h"
#include "file/win32_file.h"
#include "file/zip_buffer.h"

class CPackedFileBase : public CCompressFileBase {
public:
    // The largest content the reader can use; a block announcing more is not inflated.
    void SetSizeLimit(uint32_t maxSize) { m_Zip.SetDecodeLimit(maxSize); }

protected:
    void FreeData() override { m_Zip.FreeDecoded(); }
    // Reads the block at offset (size bytes) of the open container and decodes it as the
    // content. A block that does not lie inside the container is refused before any read.
    bool _ReadBlock(CWin32File& container, uint32_t offset, uint32_t size);

    CZipBuffer m_Zip;
};
