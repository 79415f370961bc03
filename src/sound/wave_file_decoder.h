// RIFF WAV files: the format record at offset 20 and the first "data" group found on a
// 4-byte step from offset 36; the samples are delivered as stored.
#pragma once

#include "file/file.h"
#include "sound/wave_decoder.h"

class CWaveFileDecoder : public IWaveDecoder {
public:
    CWaveFileDecoder() = default;
    ~CWaveFileDecoder() override { Close(); }

    [[nodiscard]] bool Open(const std::string& name) override;
    void Close() override;
    uint32_t GetLength() override;
    double GetLengthSeconds() override { return GetLength() / 1000.0; }
    const platform::WaveFormat* GetFormat() override;
    uint32_t Tell() override;
    bool Seek(uint32_t ms) override;
    uint32_t Read(void* buffer, uint32_t bytes, bool loop, bool& ended) override;
    int GetKind() override { return kWaveDecoderWav; }

private:
    // Finds the data and leaves the file at its start; false when there is none.
    bool _FindData();
    uint32_t _DataEnd() const { return m_DataStart + m_DataSize; }

    CFile m_File;
    platform::WaveFormat m_Format;
    uint32_t m_DataSize = 0;
    uint32_t m_DataStart = 0;
};
