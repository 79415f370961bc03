/*
 * Adapts a CFile to the decoder's source interface, returning -1 when the file is closed or an
 * offset falls outside the 32-bit range.
 */
#include "graphics/movie_file_source.h"

#include <algorithm>
#include <cstdint>

int64_t CMovieFileSource::Read(void* buffer, size_t size) {
    // Each read is capped at INT32_MAX bytes, and the caller gets back the count actually read.
    const uint32_t chunk = uint32_t(std::min<size_t>(size, INT32_MAX));
    return m_File.IsOpen() ? int64_t(m_File.Read(buffer, 1, chunk)) : -1;
}

int64_t CMovieFileSource::Seek(int64_t offset, int origin) {
    // The file layer addresses files below 2 GB.
    if (offset < INT32_MIN || offset > INT32_MAX || !m_File.Seek(int32_t(offset), origin))
        return -1;
    return m_File.Tell();
}

int64_t CMovieFileSource::Size() {
    const uint32_t size = m_File.GetSize();
    return m_File.IsOpen() && size != 0xFFFFFFFFu ? int64_t(size) : -1;
}
