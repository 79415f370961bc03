/*
 * Demuxes a movie read through a VideoSource by giving an AVIOContext custom read and seek
 * callbacks, then picks one picture stream and at most one sound stream and marks every other
 * stream discarded. Next serves packets for one stream; while that stream's queue is empty,
 * _ReadOne reads the file in its own order, parking the other stream's packets in their queue,
 * until a packet arrives or the file ends. Two counters bound both queues together. Every failure
 * path of Open calls Close, so Open leaves either a usable input or an empty one; Seek empties the
 * queues before it moves.
 */
#include "platform/video/ffmpeg_input.h"

#include <cerrno>

namespace platform::ffmpeg {
namespace {

// Size of the buffer FFmpeg reads through; it comes from av_malloc because FFmpeg may reallocate
// it, which is why Close frees m_Io->buffer and not the original pointer.
constexpr int kIoBufferSize = 64 * 1024;
// A protocol list naming no protocol that exists.
constexpr const char* kNoProtocol = "none";

// Demuxers that would open other files or URLs named inside the movie get nothing.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    // EPERM makes the demuxer's nested open fail as a denied operation.
    return AVERROR(EPERM);
}

}  // namespace

// A negative read maps to EIO and zero bytes to end of file, so the source's 0 is taken as the end
// of the movie, never as "try again".
int Input::_ReadPacket(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<VideoSource*>(opaque);
    const int64_t read = source->Read(buffer, size_t(size));
    if (read < 0) return AVERROR(EIO);
    if (read == 0) return AVERROR_EOF;
    return int(read);
}

int64_t Input::_Seek(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<VideoSource*>(opaque);
    // AVSEEK_SIZE asks only for the total size; the position does not move.
    if (whence & AVSEEK_SIZE) return source->Size();
    // AVSEEK_FORCE is only a hint to the source; once it is cleared, only the three standard
    // origins are accepted, e.g. SEEK_END with AVSEEK_FORCE becomes plain SEEK_END.
    whence &= ~AVSEEK_FORCE;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
    const int64_t position = source->Seek(offset, whence);
    return position < 0 ? AVERROR(EIO) : position;
}

bool Input::Open(std::unique_ptr<VideoSource> source, std::string& why) {
    const Library& ff = Ffmpeg();
    Close();
    // The source is owned before the I/O context takes its raw pointer as opaque, so it outlives
    // every callback until Close.
    m_Source = std::move(source);
    auto* buffer = static_cast<uint8_t*>(ff.av_malloc(kIoBufferSize));
    if (buffer) {
        // A write flag of 0 and no write callback: the context only reads, through _ReadPacket and
        // _Seek.
        m_Io = ff.avio_alloc_context(buffer, kIoBufferSize, 0, m_Source.get(), _ReadPacket, nullptr,
                                     _Seek);
    }
    if (!m_Io) {
        // When the context could not be made the buffer is still ours; av_free also accepts null.
        ff.av_free(buffer);
        why = "out of memory";
        Close();
        return false;
    }
    m_Format = ff.avformat_alloc_context();
    if (!m_Format) {
        why = "out of memory";
        Close();
        return false;
    }
    // The format context reads through our I/O instead of opening a URL, which is why
    // avformat_open_input gets no file name.
    m_Format->pb = m_Io;
    // Nothing else may be opened: demuxers that open through the context get a refusal, and
    // those that make contexts of their own inherit a protocol list that allows nothing.
    m_Format->io_open = RefuseNestedOpen;
    // avformat_open_input consumes the options it uses; any left over are freed right after.
    AVDictionary* options = nullptr;
    ff.av_dict_set(&options, "protocol_whitelist", kNoProtocol, 0);
    // On failure avformat_open_input frees the context (not our I/O context).
    int rc = ff.avformat_open_input(&m_Format, nullptr, nullptr, &options);
    ff.av_dict_free(&options);
    // Runs only when opening succeeded, so rc carries either failure to the single error path.
    if (rc >= 0) rc = ff.avformat_find_stream_info(m_Format, nullptr);
    if (rc < 0) {
        why = ErrorText("not a readable movie", rc);
        Close();
        return false;
    }
    m_Streams[0] = ff.av_find_best_stream(m_Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_Streams[0] < 0) {
        why = "no picture stream";
        Close();
        return false;
    }
    // The picture stream is passed as the related stream, so a sound stream that belongs with it
    // is preferred.
    const int audio =
        ff.av_find_best_stream(m_Format, AVMEDIA_TYPE_AUDIO, -1, m_Streams[0], nullptr, 0);
    m_Streams[1] = audio >= 0 ? audio : -1;
    // Discarded streams are not demuxed; any packet of theirs that still arrives is dropped
    // because _QueueOf returns -1.
    for (unsigned i = 0; i < m_Format->nb_streams; ++i) {
        if (int(i) != m_Streams[0] && int(i) != m_Streams[1])
            m_Format->streams[i]->discard = AVDISCARD_ALL;
    }
    return true;
}

void Input::Close() {
    const Library& ff = Ffmpeg();
    _ClearQueues();
    if (m_Format) ff.avformat_close_input(&m_Format);
    if (m_Io) {
        // Freed through m_Io->buffer, since FFmpeg may have replaced the buffer allocated in Open.
        ff.av_freep(&m_Io->buffer);
        ff.avio_context_free(&m_Io);
    }
    m_Source.reset();
    // Back to the empty state, in which VideoStream and AudioStream return null.
    m_Streams[0] = m_Streams[1] = -1;
    m_Ended = false;
}

AVStream* Input::VideoStream() const {
    return m_Format && m_Streams[0] >= 0 ? m_Format->streams[m_Streams[0]] : nullptr;
}

AVStream* Input::AudioStream() const {
    return m_Format && m_Streams[1] >= 0 ? m_Format->streams[m_Streams[1]] : nullptr;
}

int64_t Input::StartOf(const AVStream* stream) const {
    if (!m_Format || m_Format->start_time == AV_NOPTS_VALUE) return 0;
    // E.g. a start_time of 1,500,000 microseconds in a 1/90000 time base gives 135000.
    return Ffmpeg().av_rescale_q(m_Format->start_time, AV_TIME_BASE_Q, stream->time_base);
}

uint32_t Input::DurationMs() const {
    if (!m_Format || m_Format->duration == AV_NOPTS_VALUE || m_Format->duration <= 0) return 0;
    const int64_t ms = Ffmpeg().av_rescale(m_Format->duration, 1000, AV_TIME_BASE);
    // Clamped, so a duration above about 49.7 days reads as UINT32_MAX instead of wrapping.
    return ms > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(ms);
}

int Input::_QueueOf(int streamIndex) const {
    if (streamIndex == m_Streams[0]) return 0;
    if (streamIndex == m_Streams[1]) return 1;
    return -1;
}

int Input::_ReadOne(std::string& why) {
    const Library& ff = Ffmpeg();
    // Once the file has ended, every later call reports the end until Seek or Close clears
    // m_Ended.
    if (m_Ended) return 0;
    // Allocated once per call; on success it is released into a queue, which owns it until Next or
    // _ClearQueues frees it.
    PacketPtr packet(ff.av_packet_alloc());
    if (!packet) {
        why = "out of memory";
        return -1;
    }
    for (;;) {
        const int rc = ff.av_read_frame(m_Format, packet.get());
        if (rc == AVERROR_EOF) {
            m_Ended = true;
            return 0;
        }
        if (rc < 0) {
            why = ErrorText("reading failed", rc);
            return -1;
        }
        // A packet of a stream that was not chosen is unreferenced, and the same packet is reused
        // for the next read.
        const int queue = _QueueOf(packet->stream_index);
        if (queue < 0) {
            ff.av_packet_unref(packet.get());
            continue;
        }
        // Both queues share these limits: if the picture packet wanted lies beyond 64 MiB of
        // queued sound packets, reading fails instead of buffering further.
        if (m_QueuedPackets >= kMaxQueuedPackets ||
            m_QueuedBytes + size_t(packet->size) > kMaxQueuedBytes) {
            why = "the picture and sound streams lie too far apart in the file";
            return -1;
        }
        m_QueuedPackets += 1;
        m_QueuedBytes += size_t(packet->size);
        m_Queues[queue].push_back(packet.release());
        return 1;
    }
}

int Input::Next(const AVStream* stream, AVPacket* packet, std::string& why) {
    const Library& ff = Ffmpeg();
    // A null stream, or one that is neither chosen stream, yields 0 as if it had ended.
    const int queue = stream ? _QueueOf(stream->index) : -1;
    if (queue < 0) return 0;
    // Reading goes on while this queue is empty, filling the other one; end of file or a read
    // error is passed back unchanged.
    while (m_Queues[queue].empty()) {
        const int rc = _ReadOne(why);
        if (rc <= 0) return rc;
    }
    AVPacket* front = m_Queues[queue].front();
    m_Queues[queue].pop_front();
    m_QueuedPackets -= 1;
    m_QueuedBytes -= size_t(front->size);
    // The data moves into the caller's packet, leaving front empty so it can be freed; the
    // counters drop by its size first.
    ff.av_packet_move_ref(packet, front);
    ff.av_packet_free(&front);
    return 1;
}

void Input::_ClearQueues() {
    for (auto& queue : m_Queues) {
        for (AVPacket* packet : queue) Ffmpeg().av_packet_free(&packet);
        queue.clear();
    }
    m_QueuedPackets = 0;
    m_QueuedBytes = 0;
}

bool Input::Seek(uint32_t ms, std::string& why) {
    const Library& ff = Ffmpeg();
    if (!m_Format) return false;
    // Queued packets belong to the old position and would be decoded out of order after the seek.
    _ClearQueues();
    m_Ended = false;
    const AVStream* video = VideoStream();
    const int64_t target =
        StartOf(video) + ff.av_rescale_q(ms, AVRational{1, 1000}, video->time_base);
    // BACKWARD asks for the key frame at or before the target, so decoding restarts from a key
    // frame and the decoders skip forward to ms.
    int rc = ff.av_seek_frame(m_Format, video->index, target, AVSEEK_FLAG_BACKWARD);
    // Without an index to seek by, start again from the first byte; the decoders skip
    // forward to the time.
    if (rc < 0) rc = ff.av_seek_frame(m_Format, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        why = ErrorText("seeking failed", rc);
        return false;
    }
    return true;
}

}  // namespace platform::ffmpeg
