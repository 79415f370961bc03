// Ogg Vorbis files through libvorbisfile, read over CFile so that they may come from packed
// archives too; delivered as signed 16-bit little-endian PCM.
#pragma once

#include <memory>

#include "file/file.h"
#include "sound/wave_decoder.h"

struct OggVorbis_File;

class COggVorbisDecoder : public IWaveDecoder {
public:
    COggVorbisDecoder();
    ~COggVorbisDecoder() override;

    [[nodiscard]] bool Open(const std::string& name) override;
    void Close() override;
    uint32_t GetLength() override;
    double GetLengthSeconds() override;
    const platform::WaveFormat* GetFormat() override;
    uint32_t Tell() override;
    // Goes to the start of the whole second that holds ms.
    bool Seek(uint32_t ms) override;
    uint32_t Read(void* buffer, uint32_t bytes, bool loop, bool& ended) override;
    int GetKind() override { return kWaveDecoderOggVorbis; }

private:
    std::unique_ptr<CFile> m_File;
    std::unique_ptr<OggVorbis_File> m_Vorbis;  // decoder state, valid while m_File is set
    platform::WaveFormat m_Format;
    uint64_t m_TotalBytes = 0;
};
