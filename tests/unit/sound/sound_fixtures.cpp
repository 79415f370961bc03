/*
 * Builds test sound data in memory: sine tones, WAV files with a chosen layout, and Ogg Vorbis
 * streams encoded with libvorbisenc. TempFolder holds the files a test writes and removes them
 * with itself. MakeWav16 copies the int16 samples as bytes in host order and passes them to
 * MakeWav. EncodeOgg first writes the three Vorbis header packets on their own pages. It then
 * feeds the audio in 1024-frame chunks, marks the end of the stream with a zero-length write, and
 * drains every remaining page.
 */
#include "sound_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/byte_cursor.h"

namespace sound_test {
std::vector<int16_t> Tone(uint32_t frames, uint16_t channels, uint32_t rate, double hz,
                          double amplitude) {
    std::vector<int16_t> out(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        // The cast truncates toward zero, and every channel of a frame gets the same value.
        const double value = amplitude * std::sin(2.0 * M_PI * hz * i / rate);
        for (uint16_t c = 0; c < channels; ++c) out[size_t(i) * channels + c] = int16_t(value);
    }
    return out;
}

std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& samples, const WavLayout& layout) {
    // For example, 2 channels × 16 bits / 8 = 4 bytes per frame.
    const uint16_t blockAlign = uint16_t(layout.channels * layout.bits / 8);
    std::vector<uint8_t> v;
    platform::ByteWriter out(v);
    out.Bytes("RIFF");
    // 36 = 4 for "WAVE" + 24 for the whole fmt chunk + 8 for the data chunk header; the padding
    // and the samples come on top.
    out.U32(uint32_t(36 + layout.paddingBeforeData + samples.size()));
    out.Bytes("WAVEfmt ");
    out.U32(16);
    // Format tag 1 is PCM in a 16-byte fmt chunk.
    out.U16(1);
    out.U16(layout.channels);
    out.U32(layout.rate);
    // The byte rate is rate × blockAlign; for example, 44100 × 4 = 176400.
    out.U32(layout.rate * blockAlign);
    out.U16(blockAlign);
    out.U16(layout.bits);
    // The 8-byte LIST header is counted in the padding, so paddingBeforeData must be at least 8.
    // For example, 24 gives a 16-byte body of 'x'.
    if (layout.paddingBeforeData) {
        out.Bytes("LIST");
        out.U32(layout.paddingBeforeData - 8);
        v.resize(v.size() + layout.paddingBeforeData - 8, 'x');
    }
    out.Bytes("data");
    // A negative declaredDataSize writes the true size; any other value is written as given, so a
    // file can claim more data than it holds.
    out.U32(layout.declaredDataSize < 0 ? uint32_t(samples.size())
                                        : uint32_t(layout.declaredDataSize));
    out.Bytes(samples.data(), samples.size());
    return v;
}

std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, const WavLayout& layout) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return MakeWav(bytes, layout);
}

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, uint16_t channels,
                               uint32_t rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bitrate at quality 0.4.
    vorbis_encode_init_vbr(&info, channels, long(rate), 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_page page;
    auto emit = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // The three header packets are flushed onto pages of their own before any audio page, as
    // Vorbis streams require.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page)) emit();

    const size_t frames = samples.size() / channels;
    const size_t chunk = 1024;
    for (size_t start = 0;; start += chunk) {
        // n becomes 0 once every frame has been fed, which starts the final pass.
        const size_t n = start < frames ? std::min(chunk, frames - start) : 0;
        if (n == 0) {
            // A zero-length write marks the end of the stream, so the encoder releases its last
            // blocks.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (uint16_t c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(start + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
        }
        // Drains every block ready so far, through analysis and bitrate management, into packets
        // and then into full pages.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) emit();
            }
        }
        // Stops only after the end-of-stream pass has been drained.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) emit();
    // Frees the encoder state in the reverse order of its setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvane_sound_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it needs the string's writable buffer.
    m_Path = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_Path, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = m_Path + "/" + name;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

}  // namespace sound_test
