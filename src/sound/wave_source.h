// The decoder front: picks the decoder from the file's extension ("ogg" in any letter case
// for Ogg Vorbis, anything else for WAV) and forwards every operation to it.
#pragma once

#include <memory>

#include "sound/wave_decoder.h"

class CWaveSource : public IWaveDecoder {
public:
    CWaveSource() = default;
    ~CWaveSource() override { Close(); }

    [[nodiscard]] bool Open(const std::string& name) override;
    void Close() override;
    uint32_t GetLength() override { return m_Decoder ? m_Decoder->GetLength() : 0; }
    double GetLengthSeconds() override { return m_Decoder ? m_Decoder->GetLengthSeconds() : 0.0; }
    const platform::WaveFormat* GetFormat() override {
        return m_Decoder ? m_Decoder->GetFormat() : nullptr;
    }
    uint32_t Tell() override { return m_Decoder ? m_Decoder->Tell() : 0; }
    bool Seek(uint32_t ms) override { return m_Decoder && m_Decoder->Seek(ms); }
    uint32_t Read(void* buffer, uint32_t bytes, bool loop, bool& ended) override;
    int GetKind() override { return m_Decoder ? m_Decoder->GetKind() : 0; }

private:
    std::unique_ptr<IWaveDecoder> m_Decoder;
};
