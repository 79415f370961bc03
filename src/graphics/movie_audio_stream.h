// The sound of a movie through the mixer: a looping ring buffer of the platform's sound
// device that the window thread tops up from the decoder at every update, a fixed lead ahead
// of the play cursor, and silence behind what was written. What has been heard of it is the
// movie's clock. If the window thread stays away long enough for the ring to run dry, what
// was written counts as heard and the ring starts again where the decoder stands.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_device.h"
#include "platform/video_decoder.h"

class CMovieAudioStream {
public:
    static constexpr uint32_t kRingMs = 1000;
    static constexpr uint32_t kLeadMs = 300;
    // An absence this long between updates may have let the ring wrap: start it again.
    static constexpr uint32_t kStallMs = 700;

    CMovieAudioStream() = default;
    ~CMovieAudioStream() { Close(); }
    CMovieAudioStream(const CMovieAudioStream&) = delete;
    CMovieAudioStream& operator=(const CMovieAudioStream&) = delete;

    // A ring for the decoder's sound (the decoder is not owned); false without a sound
    // device or a sound track.
    bool Open(platform::VideoDecoder& decoder);
    void Close();
    bool IsOpen() const { return m_Buffer != nullptr; }

    // Plays from `ms`, where the decoder's sound stands now.
    bool Start(uint32_t ms);
    void Stop();
    void Pause();
    void Resume();
    // Counts what was heard since the last call and writes what the lead asks for.
    void Update();
    // The movie time heard so far.
    uint32_t GetPlayedMs() const;
    // The track has ended and all of it was heard.
    bool IsFinished() const { return m_TrackEnded && m_Played >= m_Written; }

private:
    // Silence in the whole ring, the cursor at 0, the lead written, playing.
    void _Restart();
    void _Fill();
    // Writes bytes at a ring offset (wrapping); null data writes silence.
    void _Write(uint32_t offset, const uint8_t* data, uint32_t bytes);

    platform::VideoDecoder* m_Decoder = nullptr;
    std::unique_ptr<platform::AudioBuffer> m_Buffer;
    platform::WaveFormat m_Format;
    uint32_t m_RingBytes = 0;
    uint32_t m_LeadBytes = 0;
    uint32_t m_StartMs = 0;
    uint64_t m_Written = 0;  // bytes of the track written since Start
    uint64_t m_Played = 0;   // bytes of it heard
    uint32_t m_WriteOffset = 0;
    uint32_t m_LastCursor = 0;
    uint32_t m_LastTick = 0;
    bool m_Running = false;
    bool m_TrackEnded = false;
    std::vector<uint8_t> m_Chunk;
};
