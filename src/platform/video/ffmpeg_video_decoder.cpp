/*
 * Builds the VideoDecoder interface on one Input that is shared by a PictureDecoder and a
 * SoundDecoder, both of which pull their packets from it. Pictures are required and sound is
 * optional. The first reading or decoding failure is latched in m_Failed; after that, decoding,
 * reading and seeking give nothing until Close or a new Open.
 */
#include "platform/video/ffmpeg_video_decoder.h"

#include "platform/log.h"
#include "platform/video/ffmpeg_input.h"
#include "platform/video/ffmpeg_picture_decoder.h"
#include "platform/video/ffmpeg_sound_decoder.h"

namespace platform {
namespace {

class FfmpegVideoDecoder final : public VideoDecoder {
public:
    ~FfmpegVideoDecoder() override { Close(); }

    bool Open(std::unique_ptr<VideoSource> source, const std::string& name) override {
        Close();
        m_Name = name;
        if (!ffmpeg::LoadFfmpeg()) {
            KLOG_ERROR("%s: FFmpeg's libraries could not be loaded", m_Name.c_str());
            return false;
        }
        ffmpeg::RouteFfmpegLog();
        std::string why;
        // The checks run in order; any failure logs the reason and undoes what was opened.
        if (!source || !m_Input.Open(std::move(source), why) || !m_Picture.Open(m_Input, why)) {
            KLOG_ERROR("%s: %s", m_Name.c_str(), why.c_str());
            Close();
            return false;
        }
        // The size comes from the stream's parameters, before any picture is decoded.
        m_Info.width = m_Input.VideoStream()->codecpar->width;
        m_Info.height = m_Input.VideoStream()->codecpar->height;
        m_Picture.GetFrameRate(m_Info.frameRateNum, m_Info.frameRateDen);
        m_Info.durationMs = m_Input.DurationMs();
        if (m_Input.AudioStream()) {
            // A sound track that cannot be decoded leaves the pictures to play silently.
            m_Info.hasAudio = m_Sound.Open(m_Input, m_Info.audioFormat, why);
            if (!m_Info.hasAudio) KLOG_WARN("%s: no sound: %s", m_Name.c_str(), why.c_str());
        }
        return true;
    }

    // The decoders close first, then the input; m_Failed is cleared so the object can be opened
    // again.
    void Close() override {
        m_Sound.Close();
        m_Picture.Close();
        m_Input.Close();
        m_Info = VideoInfo{};
        m_Failed = false;
    }

    const VideoInfo& GetInfo() const override { return m_Info; }

    // A result of zero is the end of the pictures and returns false without marking a failure.
    bool DecodeFrame(uint32_t& timeMs, uint32_t& durationMs) override {
        if (m_Failed || !m_Picture.IsOpen()) return false;
        std::string why;
        const int rc = m_Picture.Decode(m_Input, timeMs, durationMs, why);
        if (rc < 0) _Fail(why);
        return rc > 0;
    }

    bool ConvertFrame(const PixelTarget& target) override { return m_Picture.Convert(target); }

    uint32_t ReadAudio(void* buffer, uint32_t bytes) override {
        if (m_Failed || !m_Info.hasAudio) return 0;
        std::string why;
        const int64_t read = m_Sound.Read(m_Input, static_cast<uint8_t*>(buffer), bytes, why);
        if (read < 0) {
            _Fail(why);
            return 0;
        }
        return uint32_t(read);
    }

    // The input moves first; only then are both decoders flushed to the same time, and the sound
    // only if it opened.
    bool Seek(uint32_t ms) override {
        if (m_Failed || !m_Picture.IsOpen()) return false;
        std::string why;
        if (!m_Input.Seek(ms, why)) {
            _Fail(why);
            return false;
        }
        m_Picture.Flush(ms);
        if (m_Info.hasAudio) m_Sound.Flush(ms);
        return true;
    }

    bool HasFailed() const override { return m_Failed; }

private:
    // The first failure is logged; the movie then ends.
    void _Fail(const std::string& why) {
        // Later failures are dropped, so each movie logs at most one.
        if (m_Failed) return;
        m_Failed = true;
        KLOG_ERROR("%s: %s", m_Name.c_str(), why.c_str());
    }

    std::string m_Name;
    ffmpeg::Input m_Input;
    ffmpeg::PictureDecoder m_Picture;
    ffmpeg::SoundDecoder m_Sound;
    VideoInfo m_Info;
    bool m_Failed = false;
};

}  // namespace

std::unique_ptr<VideoDecoder> CreateFfmpegVideoDecoder() {
    return std::make_unique<FfmpegVideoDecoder>();
}

void InstallFfmpegVideoDecoder() {
    SetVideoDecoderFactory(&CreateFfmpegVideoDecoder);
}

}  // namespace platform
