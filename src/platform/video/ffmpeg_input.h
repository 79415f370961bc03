// The container side of a movie: FFmpeg's demuxer reading through a VideoSource (so the
// bytes may come from an archive in memory), the chosen picture and sound streams, and one
// packet queue per stream, since the two are read at different paces from one file.
// Queues are bounded: a file whose streams lie too far apart is refused, never buffered
// without limit. A demuxer that asks to open further files or URLs (playlists, references)
// is refused too: a movie is exactly the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/video/ffmpeg_util.h"
#include "platform/video_decoder.h"

namespace platform::ffmpeg {

class Input {
public:
    static constexpr size_t kMaxQueuedPackets = 8192;
    static constexpr size_t kMaxQueuedBytes = size_t(64) << 20;

    Input() = default;
    ~Input() { Close(); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // False with the reason in `why`.
    bool Open(std::unique_ptr<VideoSource> source, std::string& why);
    void Close();

    AVFormatContext* Format() const { return m_Format; }
    // The picture stream (always present once open) and the sound stream (or null).
    AVStream* VideoStream() const;
    AVStream* AudioStream() const;
    // Where the movie starts, in the stream's time base: times count from here.
    int64_t StartOf(const AVStream* stream) const;
    uint32_t DurationMs() const;

    // The stream's next packet into `packet`: 1 one was given, 0 the stream has ended, -1 the
    // file could not be read (the reason in `why`).
    int Next(const AVStream* stream, AVPacket* packet, std::string& why);
    // Moves the reading position to the key frame at or before `ms` and empties the queues.
    bool Seek(uint32_t ms, std::string& why);

private:
    // Reads one packet from the file into its stream's queue: 1 read, 0 end, -1 failure.
    int _ReadOne(std::string& why);
    void _ClearQueues();
    int _QueueOf(int streamIndex) const;

    static int _ReadPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t _Seek(void* opaque, int64_t offset, int whence);

    std::unique_ptr<VideoSource> m_Source;
    AVFormatContext* m_Format = nullptr;
    AVIOContext* m_Io = nullptr;
    int m_Streams[2] = {-1, -1};  // picture, sound
    std::deque<AVPacket*> m_Queues[2];
    size_t m_QueuedPackets = 0;
    size_t m_QueuedBytes = 0;
    bool m_Ended = false;
};

}  // namespace platform::ffmpeg
