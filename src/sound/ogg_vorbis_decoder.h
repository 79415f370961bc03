// Ogg Vorbis files through libvorbisfile, read over CFile so that they may come from packed
// archives too; delivered as signed 16-bit little-endian PCM. A short sound read as a loop
// keeps what its first pass from the start decoded, so that a loop (waves, wind, rain under
// a whole scene) plays its later rounds from memory instead of decoding them again.
#pragma once

#include <memory>
#include <vector>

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

    // The most PCM a sound may have to be kept whole (about 12 s of 44.1 kHz stereo).
    static constexpr size_t kKeptPcmBytes = 2 << 20;

private:
    enum class Keeping { Off, Recording, Complete };

    // After a seek: a pass from the start (second 0) is recorded when the sound is short
    // enough (until a read that does not loop); any other place stops recording.
    void _RestartKeeping(bool fromStart);
    // Appends decoded bytes to the record; a record that outgrows its bound is dropped.
    void _Record(const char* pcm, uint32_t bytes);
    // Read from the kept PCM, wrapping round with `loop`.
    uint32_t _ReadKept(char* out, uint32_t bytes, bool loop, bool& ended);

    std::unique_ptr<CFile> m_File;
    std::unique_ptr<OggVorbis_File> m_Vorbis;  // decoder state, valid while m_File is set
    platform::WaveFormat m_Format;
    uint64_t m_TotalBytes = 0;
    Keeping m_Keeping = Keeping::Off;
    std::vector<char> m_Kept;   // the PCM from the start, as far as decoded
    size_t m_KeptPosition = 0;  // the read position once Complete
};
