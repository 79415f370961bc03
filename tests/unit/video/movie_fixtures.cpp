/*
 * Builds the test movies and the measures that the decoder tests score with. TestPicture and
 * TestTrack compute each picture and the stereo sound from the recipe alone, so a test can
 * regenerate the source of any decoded output. WriteMovie opens one Encoder per stream and writes
 * the header. WriteStreams then interleaves pictures and sound blocks by time and flushes both
 * encoders, and WriteMovie writes the trailer. MakeMovie does this through a temporary file and
 * returns its bytes. MemorySource serves such bytes to the decoder, and MoviePlayback routes a
 * headless audio output into the heard buffer. Psnr, Correlation and BestLag score decoded results
 * against their sources.
 */
#include "movie_fixtures.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/video/ffmpeg_video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace movie_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine centred on 128 with amplitude 100, so it stays within 28..228 and never clips a byte:
// position 0 gives 128, a quarter period gives 228.
uint8_t Wave(double position, double period) {
    return uint8_t(std::lround(128.0 + 100.0 * std::sin(2.0 * kPi * position / period)));
}

// One stream being encoded.
struct Encoder {
    // The codec context is owned here and freed by the destructor; the stream belongs to the
    // format context and is freed with it.
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&codec); }
};

// configure sets dimensions, rates and quality before avcodec_open2; the stream's codec parameters
// are copied only after the open succeeds.
bool OpenEncoder(AVFormatContext* output, const std::string& name, Encoder& encoder,
                 const std::function<void(AVCodecContext&)>& configure) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec) return false;
    encoder.stream = avformat_new_stream(output, nullptr);
    encoder.codec = avcodec_alloc_context3(codec);
    if (!encoder.stream || !encoder.codec) return false;
    configure(*encoder.codec);
    // A container that wants global headers needs this flag set before avcodec_open2, which is why
    // it comes between configure and the open.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.codec, codec, nullptr) < 0) return false;
    // The muxer may change the stream's time base when the header is written, which is why Encode
    // rescales every packet from the codec's time base.
    encoder.stream->time_base = encoder.codec->time_base;
    return avcodec_parameters_from_context(encoder.stream->codecpar, encoder.codec) >= 0;
}

// Sends a frame (null: the end) and writes every packet the encoder gives back.
bool Encode(AVFormatContext* output, Encoder& encoder, AVFrame* frame) {
    if (avcodec_send_frame(encoder.codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    for (;;) {
        const int rc = avcodec_receive_packet(encoder.codec, packet);
        // EAGAIN means the encoder wants more input; EOF follows a null flush frame once every
        // packet is out. Both end the loop without error.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
        if (rc < 0) {
            ok = false;
            break;
        }
        av_packet_rescale_ts(packet, encoder.codec->time_base, encoder.stream->time_base);
        packet->stream_index = encoder.stream->index;
        // A failed write marks the result but keeps draining, so the encoder is left empty.
        if (av_interleaved_write_frame(output, packet) < 0) ok = false;
    }
    av_packet_free(&packet);
    return ok;
}

bool FillPicture(const MovieRecipe& recipe, int index, AVFrame* frame, SwsContext* scaler) {
    const std::vector<uint32_t> picture = TestPicture(recipe, index);
    // On a little-endian machine the 0x00RRGGBB words lie in memory as B, G, R, 0, which is the
    // BGR0 layout the scaler was created with.
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(picture.data())};
    const int pitches[1] = {recipe.width * 4};
    // The encoder may still hold the buffer from the previous send, so the frame is made writable
    // before it is overwritten.
    if (av_frame_make_writable(frame) < 0) return false;
    sws_scale(scaler, planes, pitches, 0, recipe.height, frame->data, frame->linesize);
    // pts counts pictures, matching the codec time base of 1 / fps.
    frame->pts = index;
    return true;
}

bool FillSound(const std::vector<int16_t>& track, int64_t start, AVFrame* frame) {
    if (av_frame_make_writable(frame) < 0) return false;
    const int64_t total = int64_t(track.size() / 2);
    // The last block is cut to the frames left: 44100 frames in blocks of 1024 leave 68 for the
    // block that starts at 44032.
    frame->nb_samples = int(std::min<int64_t>(frame->nb_samples, total - start));
    // Interleaved int16 stereo becomes planar float in the range -1..1, one plane per channel as
    // FLTP requires.
    auto* left = reinterpret_cast<float*>(frame->data[0]);
    auto* right = reinterpret_cast<float*>(frame->data[1]);
    for (int i = 0; i < frame->nb_samples; ++i) {
        left[i] = float(track[size_t(start + i) * 2]) / 32768.0f;
        right[i] = float(track[size_t(start + i) * 2 + 1]) / 32768.0f;
    }
    // pts counts sample frames, matching the audio time base of 1 / sampleRate.
    frame->pts = start;
    return true;
}

bool WriteStreams(const MovieRecipe& recipe, AVFormatContext* output, Encoder& video,
                  Encoder* audio) {
    // The scaler converts BGR0 to the codec's pixel format at the same size.
    SwsContext* scaler =
        sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_BGR0, recipe.width, recipe.height,
                       video.codec->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    AVFrame* picture = av_frame_alloc();
    AVFrame* sound = av_frame_alloc();
    picture->format = video.codec->pix_fmt;
    picture->width = recipe.width;
    picture->height = recipe.height;
    // If the scaler or the buffer cannot be had, the loop is skipped, but the frames and the
    // scaler are still freed below.
    bool ok = scaler && av_frame_get_buffer(picture, 0) >= 0;
    std::vector<int16_t> track;
    int frameSize = 0;
    if (audio && ok) {
        track = TestTrack(recipe);
        // A codec that reports a frame size of 0 is fed blocks of 1024.
        frameSize = audio->codec->frame_size > 0 ? audio->codec->frame_size : 1024;
        sound->format = audio->codec->sample_fmt;
        sound->sample_rate = audio->codec->sample_rate;
        sound->nb_samples = frameSize;
        av_channel_layout_copy(&sound->ch_layout, &audio->codec->ch_layout);
        ok = av_frame_get_buffer(sound, 0) >= 0;
    }
    const int64_t totalSamples = int64_t(track.size() / 2);
    int index = 0;
    int64_t sample = 0;
    // Whichever stream is behind in time goes next, so the file is interleaved.
    while (ok && (index < recipe.frames || sample < totalSamples)) {
        // Compares index / fps with sample / sampleRate, cross-multiplied to stay in integers. At
        // 30 fps and 44100 Hz, picture 1 (44100) comes after the sound block at 1024 (30720) but
        // before the one at 2048 (61440).
        const bool pictureNext = index < recipe.frames &&
                                 (sample >= totalSamples || int64_t(index) * recipe.sampleRate <=
                                                                sample * int64_t(recipe.fps));
        if (pictureNext) {
            ok = FillPicture(recipe, index++, picture, scaler) && Encode(output, video, picture);
        } else {
            // FillSound may have shortened nb_samples, so it is reset to a full block each time.
            sound->nb_samples = frameSize;
            ok = FillSound(track, sample, sound) && Encode(output, *audio, sound);
            sample += frameSize;
        }
    }
    // A null frame flushes each encoder, video first and then audio if there is any.
    ok = ok && Encode(output, video, nullptr) && (!audio || Encode(output, *audio, nullptr));
    av_frame_free(&picture);
    av_frame_free(&sound);
    sws_freeContext(scaler);
    return ok;
}

}  // namespace

int64_t MemorySource::Read(void* buffer, size_t size) {
    // A position at or past the end reads nothing: 100 bytes at position 120 give a count of 0.
    const size_t count = std::min(size, m_Bytes.size() - std::min(m_Position, m_Bytes.size()));
    if (count) std::memcpy(buffer, m_Bytes.data() + m_Position, count);
    m_Position += count;
    return int64_t(count);
}

int64_t MemorySource::Seek(int64_t offset, int origin) {
    // Origin 0, 1 and 2 count from the start, the current position and the end; a negative result
    // is refused with -1, while a position past the end is kept and later reads return 0.
    const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(m_Position) : Size();
    if (base + offset < 0) return -1;
    m_Position = size_t(base + offset);
    return int64_t(m_Position);
}

MoviePlayback::MoviePlayback(platform::VirtualClock& clock) {
    // The mixer becomes the audio device before the output is built; the destructor undoes the
    // three steps in reverse order.
    platform::SetAudioDevice(&mixer);
    m_Output = std::make_unique<platform::HeadlessAudioOutput>(clock, mixer);
    // Every rendered stereo frame is appended to heard, two samples per frame.
    m_Output->SetTap([this](const int16_t* samples, uint32_t frames) {
        heard.insert(heard.end(), samples, samples + size_t(frames) * 2);
    });
    platform::InstallFfmpegVideoDecoder();
}

MoviePlayback::~MoviePlayback() {
    platform::SetVideoDecoderFactory({});
    m_Output.reset();
    platform::SetAudioDevice(nullptr);
}

uint32_t FirstPictureMs(const std::vector<uint8_t>& movie) {
    auto decoder = platform::CreateFfmpegVideoDecoder();
    uint32_t time = 0, length = 0;
    if (!decoder->Open(std::make_unique<MemorySource>(movie), "probe.mkv") ||
        !decoder->DecodeFrame(time, length))
        return kNoPicture;
    return time;
}

std::vector<uint32_t> TestPicture(const MovieRecipe& recipe, int index) {
    std::vector<uint32_t> picture(size_t(recipe.width) * size_t(recipe.height));
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x) {
            // Red waves along x, green along y and blue along x + y, shifted 5, 3 and 7 pixels per
            // picture, so consecutive pictures differ and can be told apart.
            const uint32_t r = Wave(x + 5.0 * index, 32.0);
            const uint32_t g = Wave(y + 3.0 * index, 24.0);
            const uint32_t b = Wave(x + y + 7.0 * index, 40.0);
            picture[size_t(y) * size_t(recipe.width) + size_t(x)] = r << 16 | g << 8 | b;
        }
    }
    return picture;
}

std::vector<int16_t> TestTrack(const MovieRecipe& recipe) {
    // audioMs of 0 or more sets the length; otherwise the sound lasts as long as the pictures,
    // e.g. 30 pictures at 30 fps give 1000 ms, or 44100 frames at 44.1 kHz.
    const int ms = recipe.audioMs >= 0 ? recipe.audioMs : recipe.frames * 1000 / recipe.fps;
    const size_t frames = size_t(int64_t(ms) * recipe.sampleRate / 1000);
    std::vector<int16_t> track(frames * 2);
    double phaseLeft = 0.0, phaseRight = 0.0;
    // Segments are a tenth of a second long. In segment k the left pitch sweeps from f to 3f, with
    // f = 250 + 50 * (k % 5) Hz. The right pitch glides between 100 and 700 Hz with a 0.37 s
    // period.
    const size_t segment = size_t(recipe.sampleRate / 10);
    for (size_t i = 0; i < frames; ++i) {
        // Sweeps, not steady tones: a stretch matches the track at one shift only.
        const double sweep = double(i % segment) / double(segment);
        const int k = int(i / segment);
        const double left = (250.0 + 50.0 * (k % 5)) * (1.0 + 2.0 * sweep);
        const double right =
            400.0 + 300.0 * std::sin(2.0 * kPi * double(i) / (0.37 * recipe.sampleRate));
        // Phase is accumulated rather than computed from i, so each change of pitch continues the
        // wave without a jump.
        phaseLeft += 2.0 * kPi * left / recipe.sampleRate;
        phaseRight += 2.0 * kPi * right / recipe.sampleRate;
        track[i * 2] = int16_t(std::lround(8000.0 * std::sin(phaseLeft)));
        track[i * 2 + 1] = int16_t(std::lround(8000.0 * std::sin(phaseRight)));
    }
    return track;
}

bool WriteMovie(const MovieRecipe& recipe, const std::string& path) {
    AVFormatContext* output = nullptr;
    // The container is picked by the recipe's name for it; the path is where avio writes the file.
    if (avformat_alloc_output_context2(&output, nullptr, recipe.container.c_str(), path.c_str()) <
        0)
        return false;
    Encoder video;
    Encoder audio;
    bool ok = OpenEncoder(output, recipe.videoCodec, video, [&](AVCodecContext& codec) {
        codec.width = recipe.width;
        codec.height = recipe.height;
        codec.time_base = AVRational{1, recipe.fps};
        codec.framerate = AVRational{recipe.fps, 1};
        codec.pix_fmt = AV_PIX_FMT_YUV420P;
        codec.gop_size = 12;
        // No B-frames, so pictures leave the encoder in the order sent; a keyframe comes every 12
        // pictures.
        codec.max_b_frames = 0;
        codec.flags |= AV_CODEC_FLAG_QSCALE;
        // A fixed quantizer of 2 here (6 for audio) keeps the quality steady for the PSNR and
        // correlation bounds.
        codec.global_quality = FF_QP2LAMBDA * 2;
    });
    if (ok && recipe.audio) {
        ok = OpenEncoder(output, recipe.audioCodec, audio, [&](AVCodecContext& codec) {
            codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
            codec.sample_rate = recipe.sampleRate;
            codec.time_base = AVRational{1, recipe.sampleRate};
            av_channel_layout_default(&codec.ch_layout, 2);
            codec.flags |= AV_CODEC_FLAG_QSCALE;
            codec.global_quality = FF_QP2LAMBDA * 6;
        });
    }
    // Each step runs only if all earlier ones succeeded, while the cleanup below runs in every
    // case.
    ok = ok && avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(output, nullptr) >= 0;
    ok = ok && WriteStreams(recipe, output, video, recipe.audio ? &audio : nullptr);
    ok = ok && av_write_trailer(output) >= 0;
    if (output->pb) avio_closep(&output->pb);
    avformat_free_context(output);
    if (!ok) std::fprintf(stderr, "the test movie could not be encoded\n");
    return ok;
}

std::vector<uint8_t> MakeMovie(const MovieRecipe& recipe) {
    char path[] = "/tmp/korvane-movie-XXXXXX";
    // mkstemp creates a file under a unique name; it is closed at once because avio reopens it by
    // that name.
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::vector<uint8_t> bytes;
    if (WriteMovie(recipe, path)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The temporary file is removed whether or not encoding succeeded; on failure the result is
    // empty.
    std::remove(path);
    return bytes;
}

double Psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Different sizes or an empty picture score 0.0, which fails any minimum.
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const double d = double(a[i] >> shift & 0xFF) - double(b[i] >> shift & 0xFF);
            sum += d * d;
        }
    }
    const double mse = sum / double(a.size() * 3);
    // Identical pictures score 99 instead of infinity; every channel off by 1 gives mse 1 and
    // about 48.1 dB.
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Normalised cross-correlation of one channel of interleaved stereo: 1 for the same shape at any
// gain, and 0 if either side is silent.
double Correlation(const int16_t* a, const int16_t* b, size_t frames, int channel) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double x = a[i * 2 + size_t(channel)];
        const double y = b[i * 2 + size_t(channel)];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// Tries every lag from -range to range on the left channel, skipping any that would run off either
// buffer, and returns the best one. If none fits, it returns 0 and reports a correlation of -2.
int BestLag(const std::vector<int16_t>& heard, size_t heardAt, const std::vector<int16_t>& track,
            size_t trackAt, size_t frames, int range, double* correlation) {
    int best = 0;
    double bestValue = -2.0;
    for (int lag = -range; lag <= range; ++lag) {
        const int64_t at = int64_t(heardAt) + lag;
        if (at < 0 || size_t(at) + frames > heard.size() / 2 || trackAt + frames > track.size() / 2)
            continue;
        const double value =
            Correlation(heard.data() + size_t(at) * 2, track.data() + trackAt * 2, frames, 0);
        if (value > bestValue) {
            bestValue = value;
            best = lag;
        }
    }
    if (correlation) *correlation = bestValue;
    return best;
}

}  // namespace movie_test
