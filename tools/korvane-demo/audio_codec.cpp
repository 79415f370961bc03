/*
 * Converts between 16-bit PCM and its file forms. ParseWav walks the RIFF chunks for a PCM format
 * chunk and the data chunk after it; MakeWav writes the fixed 44-byte header form; EncodeOggVorbis
 * feeds libvorbis in blocks and collects the Ogg pages into one byte vector under the stream
 * serial the caller picks.
 */
#include "audio_codec.h"

#include <vorbis/vorbisenc.h>

#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p) {
    // The top byte is widened to uint32_t before the shift, so a byte of 0x80 or more does not
    // shift into the sign bit of an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendPages(ogg_stream_state& stream, std::vector<uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

}  // namespace

bool ParseWav(const std::vector<uint8_t>& bytes, SPcm& pcm, std::string& why) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) ||
        std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        why = "not a RIFF WAVE file";
        return false;
    }
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = Le32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        // sox and espeak write 0xFFFFFFFF-ish sizes when streaming; clamp to what is there.
        const size_t avail = bytes.size() - at - 8;
        const size_t n = size > avail ? avail : size;
        if (!std::memcmp(&bytes[at], "fmt ", 4) && n >= 16) {
            // Format tag 1 (PCM) at offset 0 and 16 bits per sample at offset 14; channels and
            // rate sit at offsets 2 and 4.
            if (Le16(body) != 1 || Le16(body + 14) != 16) {
                why = "not 16-bit PCM";
                return false;
            }
            pcm.channels = Le16(body + 2);
            pcm.rate = Le32(body + 4);
            haveFormat = true;
        } else if (!std::memcmp(&bytes[at], "data", 4) && haveFormat) {
            pcm.samples.resize(n / 2);
            std::memcpy(pcm.samples.data(), body, pcm.samples.size() * 2);
            return pcm.channels > 0;
        }
        // Chunks are padded to even length: a 17-byte chunk moves at on by 8 + 17 + 1 = 26.
        at += 8 + n + (n & 1);
    }
    why = "no data chunk";
    return false;
}

std::vector<uint8_t> MakeWav(const SPcm& pcm) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after the first 8 bytes: 36 header bytes plus the data.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    // Each Put32 packs two 16-bit fields, low half first: format 1 with the channel count here,
    // block align with 16 bits per sample below.
    Put32(out, 1 | static_cast<uint32_t>(pcm.channels) << 16);
    Put32(out, pcm.rate);
    Put32(out, pcm.rate * pcm.channels * 2);
    Put32(out, static_cast<uint32_t>(pcm.channels * 2) | 16u << 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    const auto* p = reinterpret_cast<const uint8_t*>(pcm.samples.data());
    out.insert(out.end(), p, p + dataBytes);
    return out;
}

bool EncodeOggVorbis(const SPcm& pcm, float quality, uint32_t serial, std::vector<uint8_t>& out,
                     std::string& why) {
    out.clear();
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, static_cast<long>(pcm.rate), quality) != 0) {
        vorbis_info_clear(&info);
        why = "the Vorbis encoder refuses this format";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "korvane-demo");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial is the stream's id, written into every page header.
    ogg_stream_init(&stream, static_cast<int>(serial));
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // Flushing here puts the three header packets on pages of their own before any audio.
    AppendPages(stream, out, true);

    const size_t frames = pcm.samples.size() / pcm.channels;
    const size_t chunk = 4096;
    for (size_t at = 0;; at += chunk) {
        // Frames go in 4096 at a time: 10000 frames give 4096, 4096 and 1808, then one pass with
        // 0, which tells the encoder the input has ended so it emits its last blocks.
        const size_t n = at >= frames ? 0 : (at + chunk <= frames ? chunk : frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (uint16_t c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = pcm.samples[(at + i) * pcm.channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                AppendPages(stream, out, false);
            }
        }
        if (n == 0) break;
    }
    // A last flush writes out any packets still held for a page that was not yet full.
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}
