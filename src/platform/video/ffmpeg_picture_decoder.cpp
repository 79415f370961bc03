/*
 * Decodes the picture stream of an Input and converts its frames to the engine's 15-, 16-, 24- or
 * 32-bit layouts. Open checks the stream's declared size against the limits, opens the codec and
 * settles a frame rate. Decode then returns frames with millisecond times, dropping those that end
 * at or before the skip point Flush sets after a seek, and Convert scales the last decoded frame
 * into the caller's pixels. m_HasFrame links the two: it is cleared on each decode attempt, on
 * Flush and on Close, so Convert only ever draws a frame Decode just returned.
 */
#include "platform/video/ffmpeg_picture_decoder.h"

#include <algorithm>

namespace platform::ffmpeg {
namespace {

bool IsAllowedSize(int64_t width, int64_t height) {
    // The sides are int64, so width times height cannot overflow; two sides that each fit
    // kVideoMaxSide can still exceed kVideoMaxPixels together and be refused.
    return width > 0 && height > 0 && width <= kVideoMaxSide && height <= kVideoMaxSide &&
           width * height <= kVideoMaxPixels;
}

// The engine's layouts as FFmpeg names them (little-endian words, blue in the low bits).
AVPixelFormat TargetFormat(int bitsPerPixel, int& bytes) {
    // bytes receives the bytes per pixel, which Convert uses to check the pitch; an unknown depth
    // gives AV_PIX_FMT_NONE and 0.
    switch (bitsPerPixel) {
        case 15:
            bytes = 2;
            return AV_PIX_FMT_RGB555LE;
        case 16:
            bytes = 2;
            return AV_PIX_FMT_RGB565LE;
        case 24:
            bytes = 3;
            return AV_PIX_FMT_BGR24;
        case 32:
            bytes = 4;
            return AV_PIX_FMT_BGR0;
        default:
            bytes = 0;
            return AV_PIX_FMT_NONE;
    }
}

bool IsValidRate(AVRational rate) {
    // A rate outside 1 to 1000 frames per second counts as unusable; e.g. 0/1 or 90000/1 fails,
    // and the next candidate is tried.
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1.0 && av_q2d(rate) <= 1000.0;
}

}  // namespace

PictureDecoder::~PictureDecoder() {
    Close();
}

void PictureDecoder::_Configure(AVCodecContext& codec) {
    // The codec refuses bigger pictures before it allocates them.
    codec.max_pixels = kVideoMaxPixels;
}

bool PictureDecoder::Open(const Input& input, std::string& why) {
    Close();
    AVStream* stream = input.VideoStream();
    const AVCodecParameters* parameters = stream->codecpar;
    // The declared size is checked before the codec opens; Decode checks each frame again, since
    // frames can differ from what the stream declares.
    if (!IsAllowedSize(parameters->width, parameters->height)) {
        why = "unsupported picture size " + std::to_string(parameters->width) + "x" +
              std::to_string(parameters->height);
        return false;
    }
    if (!OpenCodec(input, stream, why)) return false;
    // The average rate comes first, then the stream's base rate, then 30 frames per second.
    m_FrameRate = IsValidRate(stream->avg_frame_rate) ? stream->avg_frame_rate
                  : IsValidRate(stream->r_frame_rate) ? stream->r_frame_rate
                                                      : AVRational{30, 1};
    // The length of one frame at that rate, used for frames without their own; e.g. 30000/1001
    // gives 1000*1001/30000, rounded to 33 ms, and never less than 1 ms.
    m_FallbackDurationMs =
        uint32_t(std::max<int64_t>(1, Ffmpeg().av_rescale(1000, m_FrameRate.den, m_FrameRate.num)));
    m_NextMs = 0;
    m_SkipUntilMs = 0;
    return true;
}

void PictureDecoder::Close() {
    CloseCodec();
    m_HasFrame = false;
    // Only with a scaler: the libraries may not be loaded.
    if (m_Scaler) Ffmpeg().sws_freeContext(m_Scaler);
    m_Scaler = nullptr;
}

void PictureDecoder::GetFrameRate(uint32_t& num, uint32_t& den) const {
    num = uint32_t(m_FrameRate.num);
    den = uint32_t(m_FrameRate.den);
}

void PictureDecoder::Flush(uint32_t skipUntilMs) {
    FlushCodec();
    if (m_Frame) Ffmpeg().av_frame_unref(m_Frame.get());
    m_HasFrame = false;
    // Frames without a timestamp continue counting from the seek point.
    m_NextMs = skipUntilMs;
    m_SkipUntilMs = skipUntilMs;
}

int PictureDecoder::Decode(Input& input, uint32_t& timeMs, uint32_t& durationMs, std::string& why) {
    // Without a frame object the decoder is not open, so it reports the end.
    if (!m_Frame) return 0;
    for (;;) {
        m_HasFrame = false;
        const int rc = Receive(input, why);
        if (rc <= 0) return rc;
        const AVFrame& frame = *m_Frame;
        if (!IsAllowedSize(frame.width, frame.height) || frame.format < 0) {
            why = "a picture of unsupported size " + std::to_string(frame.width) + "x" +
                  std::to_string(frame.height);
            return -1;
        }
        const int64_t stamp = frame.best_effort_timestamp;
        // A frame without a timestamp follows straight on from the previous one.
        int64_t ms = stamp != AV_NOPTS_VALUE ? ToMs(stamp) : m_NextMs;
        const int64_t length = FrameDuration(&frame);
        int64_t lengthMs =
            length > 0 ? Ffmpeg().av_rescale_q(length, m_Stream->time_base, {1, 1000}) : 0;
        // E.g. at 25 frames per second a frame with no duration of its own lasts 40 ms.
        if (lengthMs <= 0) lengthMs = m_FallbackDurationMs;
        // Clamped so that ms plus its length fits in 32 bits: negative times become 0 and m_NextMs
        // cannot wrap.
        ms = std::clamp<int64_t>(ms, 0, UINT32_MAX - lengthMs);
        m_NextMs = ms + lengthMs;
        // Frames ending at or before the skip point are decoded but not shown; e.g. after
        // Flush(5000), a 40 ms frame at 4960 ends at 5000 and is skipped, while the one at 5000 is
        // returned.
        if (m_NextMs <= m_SkipUntilMs) continue;
        // The skip point is cleared at the first frame shown, so it applies only until the next
        // Flush sets it again.
        m_SkipUntilMs = 0;
        m_HasFrame = true;
        timeMs = uint32_t(ms);
        durationMs = uint32_t(lengthMs);
        return 1;
    }
}

bool PictureDecoder::Convert(const PixelTarget& target) {
    const Library& ff = Ffmpeg();
    int bytes = 0;
    const AVPixelFormat format = TargetFormat(target.bitsPerPixel, bytes);
    // The pitch must hold a full row; e.g. width 640 at 24 bits needs at least 1920 bytes.
    if (!m_HasFrame || format == AV_PIX_FMT_NONE || !target.pixels || target.width <= 0 ||
        target.height <= 0 || int64_t(target.pitch) < int64_t(target.width) * bytes)
        return false;
    const AVFrame& frame = *m_Frame;
    // Exact arithmetic: the same picture converts to the same pixels on every run.
    m_Scaler = ff.sws_getCachedContext(m_Scaler, frame.width, frame.height,
                                       AVPixelFormat(frame.format), target.width, target.height,
                                       format, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT,
                                       nullptr, nullptr, nullptr);
    if (!m_Scaler) return false;
    // Every target format is packed, so one plane and one pitch describe the destination.
    uint8_t* planes[4] = {target.pixels, nullptr, nullptr, nullptr};
    int pitches[4] = {target.pitch, 0, 0, 0};
    // sws_scale returns the number of output rows written; 0 means nothing was converted.
    return ff.sws_scale(m_Scaler, frame.data, frame.linesize, 0, frame.height, planes, pitches) > 0;
}

}  // namespace platform::ffmpeg
