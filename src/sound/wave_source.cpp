/*
 * Picks the decoder by the file's extension and forwards opening, closing and reading to it;
 * without an open decoder, reads return nothing.
 */
#include "sound/wave_source.h"

#include "file/path.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "sound/ogg_vorbis_decoder.h"
#include "sound/wave_file_decoder.h"

bool CWaveSource::Open(const std::string& name) {
    Close();
    // The directory is split off before the extension, so a dot in a folder name is not taken for
    // one.
    const std::string extension = ToLowerPath(SplitNameExt(SplitDirName(name).second).second);
    if (extension == "ogg")
        m_Decoder = std::make_unique<COggVorbisDecoder>();
    else
        m_Decoder = std::make_unique<CWaveFileDecoder>();
    if (!m_Decoder->Open(name)) {
        KLOG_WARN("missing or unreadable sound: %s", platform::SjisToUtf8(name).c_str());
        Close();
        return false;
    }
    return true;
}

void CWaveSource::Close() {
    if (m_Decoder) m_Decoder->Close();
    m_Decoder.reset();
}

uint32_t CWaveSource::Read(void* buffer, uint32_t bytes, bool loop, bool& ended) {
    // ended starts false, so with no decoder a read returns 0 bytes and reports no end.
    ended = false;
    return m_Decoder ? m_Decoder->Read(buffer, bytes, loop, ended) : 0;
}
