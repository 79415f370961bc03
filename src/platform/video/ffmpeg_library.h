// FFmpeg's libraries, opened when the first movie is opened rather than when the program
// starts: they bring some 150 shared objects with them, which only a movie needs. The five
// libraries are loaded by the sonames of the headers we build against, and every function
// our code calls is resolved once into one table of pointers typed from FFmpeg's own
// declarations. Call sites write `Ffmpeg().av_read_frame(...)`, or take
// `const Library& ff = Ffmpeg();` once in a function that calls several. Inline functions of
// the headers (av_q2d) are called directly.
//
// A library or function that cannot be found is logged once; from then on no movie opens,
// and the game goes on without its movies. Loaded libraries stay for the process's life.
#pragma once

#include <array>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::ffmpeg {

enum LibraryId { kAvutil, kSwresample, kSwscale, kAvcodec, kAvformat, kLibraryCount };

// Every FFmpeg function the movie decoder calls, with the library that holds it. Adding a
// function is one line here.
#define KORVANE_FFMPEG_FUNCTIONS(X)            \
    X(kAvutil, av_channel_layout_compare)      \
    X(kAvutil, av_channel_layout_copy)         \
    X(kAvutil, av_channel_layout_default)      \
    X(kAvutil, av_channel_layout_uninit)       \
    X(kAvutil, av_dict_free)                   \
    X(kAvutil, av_dict_set)                    \
    X(kAvutil, av_frame_alloc)                 \
    X(kAvutil, av_frame_free)                  \
    X(kAvutil, av_frame_unref)                 \
    X(kAvutil, av_free)                        \
    X(kAvutil, av_freep)                       \
    X(kAvutil, av_log_format_line2)            \
    X(kAvutil, av_log_set_callback)            \
    X(kAvutil, av_malloc)                      \
    X(kAvutil, av_rescale)                     \
    X(kAvutil, av_rescale_q)                   \
    X(kAvutil, av_strerror)                    \
    X(kSwresample, swr_alloc_set_opts2)        \
    X(kSwresample, swr_convert)                \
    X(kSwresample, swr_free)                   \
    X(kSwresample, swr_get_out_samples)        \
    X(kSwresample, swr_init)                   \
    X(kSwscale, sws_freeContext)               \
    X(kSwscale, sws_getCachedContext)          \
    X(kSwscale, sws_scale)                     \
    X(kAvcodec, av_packet_alloc)               \
    X(kAvcodec, av_packet_free)                \
    X(kAvcodec, av_packet_move_ref)            \
    X(kAvcodec, av_packet_unref)               \
    X(kAvcodec, avcodec_alloc_context3)        \
    X(kAvcodec, avcodec_find_decoder)          \
    X(kAvcodec, avcodec_flush_buffers)         \
    X(kAvcodec, avcodec_free_context)          \
    X(kAvcodec, avcodec_get_name)              \
    X(kAvcodec, avcodec_open2)                 \
    X(kAvcodec, avcodec_parameters_to_context) \
    X(kAvcodec, avcodec_receive_frame)         \
    X(kAvcodec, avcodec_send_packet)           \
    X(kAvformat, av_find_best_stream)          \
    X(kAvformat, av_read_frame)                \
    X(kAvformat, av_seek_frame)                \
    X(kAvformat, avformat_alloc_context)       \
    X(kAvformat, avformat_close_input)         \
    X(kAvformat, avformat_find_stream_info)    \
    X(kAvformat, avformat_open_input)          \
    X(kAvformat, avio_alloc_context)           \
    X(kAvformat, avio_context_free)

struct Library {
#define KORVANE_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    KORVANE_FFMPEG_FUNCTIONS(KORVANE_FFMPEG_MEMBER)
#undef KORVANE_FFMPEG_MEMBER
};

// Opens the libraries and resolves the table on the first call; later calls give the same
// answer at once. True when FFmpeg can be used. Safe from any thread.
bool LoadFfmpeg();
// The table; only after LoadFfmpeg() returned true.
const Library& Ffmpeg();

// The file names the libraries are opened by, in LibraryId order.
using LibraryNames = std::array<std::string, kLibraryCount>;
// "libavformat.so.59" and so on: the sonames of the headers we build against.
LibraryNames FfmpegSonames();
// For tests: forgets how loading went; the next LoadFfmpeg() opens `names`. Only while no
// movie is open.
void UseFfmpegLibraryNames(const LibraryNames& names);

}  // namespace platform::ffmpeg
