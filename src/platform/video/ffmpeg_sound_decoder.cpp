/*
 * Turns the sound stream into a continuous run of interleaved 16-bit stereo samples at m_OutRate.
 * Read hands out what m_Pending holds. When m_Pending is used up, Read takes the next frame
 * through the base class's Receive and has _Convert resample it. _Convert places each frame
 * against m_NextSample, the running position in sample frames: a forward jump becomes leading
 * silence, and samples before the position are passed over through m_PendingPos. Open calls
 * Flush(0), and Flush after a seek resets that position.
 */
#include "platform/video/ffmpeg_sound_decoder.h"

#include <algorithm>
#include <cstring>

namespace platform::ffmpeg {
namespace {

// The most sample frames one decoded frame may turn into.
constexpr int kMaxFrameSamples = 1 << 20;

// Rates from 8000 to 192000 Hz pass through; any other rate, such as 4000, becomes 48000.
uint32_t OutputRate(int trackRate) {
    return trackRate >= 8000 && trackRate <= 192000 ? uint32_t(trackRate) : 48000u;
}

}  // namespace

SoundDecoder::~SoundDecoder() {
    Close();
}

bool SoundDecoder::Open(const Input& input, WaveFormat& format, std::string& why) {
    Close();
    AVStream* stream = input.AudioStream();
    if (!stream || stream->codecpar->sample_rate <= 0) {
        why = "no usable sound stream";
        return false;
    }
    if (!OpenCodec(input, stream, why)) return false;
    m_OutRate = OutputRate(stream->codecpar->sample_rate);
    format = WaveFormat{};
    format.formatTag = kWaveFormatPcm;
    format.channels = kChannels;
    format.samplesPerSec = m_OutRate;
    format.bitsPerSample = 16;
    format.blockAlign = kChannels * 2;
    format.avgBytesPerSec = m_OutRate * format.blockAlign;
    Flush(0);
    return true;
}

void SoundDecoder::Close() {
    // Nothing of FFmpeg is called while nothing is held: the libraries may not be loaded.
    const Library& ff = Ffmpeg();
    CloseCodec();
    if (m_Resampler) ff.swr_free(&m_Resampler);
    if (m_InLayout.nb_channels > 0) ff.av_channel_layout_uninit(&m_InLayout);
    m_InFormat = -1;
    m_InRate = 0;
    m_Pending.clear();
    m_PendingFrames = m_PendingPos = 0;
    m_Ended = false;
}

void SoundDecoder::Flush(uint32_t ms) {
    FlushCodec();
    // A fresh resampler holds no samples from before the seek.
    m_InFormat = -1;
    m_PendingFrames = m_PendingPos = 0;
    // The position is in sample frames at the output rate, so 1500 ms at 48000 Hz is 72000; while
    // m_Skipping is set, samples before it are dropped rather than played.
    m_NextSample = int64_t(ms) * m_OutRate / 1000;
    m_Skipping = true;
    m_Ended = false;
}

bool SoundDecoder::_SetUpResampler(const AVFrame& frame, std::string& why) {
    const Library& ff = Ffmpeg();
    if (frame.ch_layout.nb_channels <= 0 || frame.sample_rate <= 0 || frame.format < 0) {
        why = "a sound frame without a format";
        return false;
    }
    // A frame with no channel order gets the default layout for its channel count, so the
    // comparison below and the resampler have a real layout.
    AVChannelLayout layout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        ff.av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    else if (ff.av_channel_layout_copy(&layout, &frame.ch_layout) < 0) {
        why = "out of memory";
        return false;
    }
    // If the input matches the current resampler, it is kept and the copy is released; otherwise
    // the copy becomes m_InLayout. An m_InFormat of -1 never matches a frame's format, which
    // forces a rebuild after Flush.
    if (m_Resampler && m_InFormat == frame.format && m_InRate == frame.sample_rate &&
        ff.av_channel_layout_compare(&layout, &m_InLayout) == 0) {
        ff.av_channel_layout_uninit(&layout);
        return true;
    }
    ff.swr_free(&m_Resampler);
    ff.av_channel_layout_uninit(&m_InLayout);
    m_InLayout = layout;
    m_InFormat = frame.format;
    m_InRate = frame.sample_rate;
    AVChannelLayout stereo{};
    ff.av_channel_layout_default(&stereo, kChannels);
    int rc = ff.swr_alloc_set_opts2(&m_Resampler, &stereo, AV_SAMPLE_FMT_S16, int(m_OutRate),
                                    &m_InLayout, AVSampleFormat(frame.format), frame.sample_rate, 0,
                                    nullptr);
    if (rc >= 0) rc = ff.swr_init(m_Resampler);
    if (rc < 0) {
        why = ErrorText("the sound cannot be converted", rc);
        ff.swr_free(&m_Resampler);
        m_InFormat = -1;
        return false;
    }
    return true;
}

bool SoundDecoder::_Convert(std::string& why) {
    const Library& ff = Ffmpeg();
    const AVFrame& frame = *m_Frame;
    if (!_SetUpResampler(frame, why)) return false;
    const int capacity = ff.swr_get_out_samples(m_Resampler, frame.nb_samples);
    if (capacity < 0 || capacity > kMaxFrameSamples) {
        why = "a sound frame of unsupported size";
        return false;
    }
    // Where the frame belongs on the movie's time line, against where the stream stands.
    int64_t delta = 0;
    // At 48000 Hz with a 1/90000 time base, a stamp 90000 past m_Start starts at sample 48000; if
    // m_NextSample is 47000, delta is 1000, about 21 ms of silence. A frame without a stamp keeps
    // delta 0 and follows straight on.
    if (frame.best_effort_timestamp != AV_NOPTS_VALUE) {
        const int64_t start = ff.av_rescale_q(frame.best_effort_timestamp - m_Start,
                                              m_Stream->time_base, AVRational{1, int(m_OutRate)});
        delta = start - m_NextSample;
    }
    // Stamps are as precise as the stream's time base: differences within one tick are
    // rounding, not gaps.
    const int64_t tick = ff.av_rescale_q(1, m_Stream->time_base, AVRational{1, int(m_OutRate)}) + 1;
    // maxGap is one second of sample frames, 48000 at 48000 Hz; with a 1/1000 time base, tick is
    // 49.
    const int64_t maxGap = int64_t(m_OutRate) * kMaxGapMs / 1000;
    // Outside skipping, a rounding-sized difference is ignored; a forward jump beyond maxGap is
    // always taken as a bad stamp.
    if ((delta >= -tick && delta <= tick && !m_Skipping) || delta > maxGap) delta = 0;
    // While skipping to a seek target any amount before it is dropped.
    if (delta < -maxGap && !m_Skipping) delta = 0;
    const size_t silence = delta > 0 ? size_t(delta) : 0;
    m_Pending.resize((silence + size_t(capacity)) * kChannels);
    std::fill_n(m_Pending.data(), silence * kChannels, int16_t(0));
    auto* out = reinterpret_cast<uint8_t*>(m_Pending.data() + silence * kChannels);
    const int converted =
        ff.swr_convert(m_Resampler, &out, capacity,
                       const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    if (converted < 0) {
        why = ErrorText("the sound cannot be converted", converted);
        return false;
    }
    m_PendingFrames = silence + size_t(converted);
    // Samples before the position are skipped, at most the whole frame: a delta of -500 with 1024
    // frames converted starts Read at frame 500.
    m_PendingPos = delta < 0 ? std::min(size_t(-delta), m_PendingFrames) : 0;
    m_NextSample += int64_t(m_PendingFrames - m_PendingPos);
    // A frame lying wholly before the target leaves skipping on.
    if (m_PendingPos < m_PendingFrames) m_Skipping = false;
    return true;
}

int64_t SoundDecoder::Read(Input& input, uint8_t* out, uint32_t bytes, std::string& why) {
    if (!m_Frame) return 0;
    constexpr size_t kFrameBytes = kChannels * sizeof(int16_t);
    // Only whole sample frames are handled: a request of 4098 bytes asks for 1024 frames, and at
    // most 4096 bytes come back.
    const size_t wanted = bytes / kFrameBytes;
    size_t done = 0;
    while (done < wanted) {
        if (m_PendingPos < m_PendingFrames) {
            const size_t count = std::min(wanted - done, m_PendingFrames - m_PendingPos);
            std::memcpy(out + done * kFrameBytes, m_Pending.data() + m_PendingPos * kChannels,
                        count * kFrameBytes);
            m_PendingPos += count;
            done += count;
            continue;
        }
        // After the end, no more frames are requested; what was copied so far is returned, and 0
        // once nothing is left.
        if (m_Ended) break;
        const int rc = Receive(input, why);
        if (rc < 0) return -1;
        if (rc == 0) {
            m_Ended = true;
            break;
        }
        if (!_Convert(why)) return -1;
    }
    return int64_t(done * kFrameBytes);
}

}  // namespace platform::ffmpeg
