#include "audio_codec.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

#include "platform/byte_cursor.h"

namespace {

void AppendPages(ogg_stream_state& stream, std::vector<uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

}  // namespace

bool ParseWav(const std::vector<uint8_t>& bytes, SPcm& pcm, std::string& why) {
    platform::ByteCursor in(bytes.data(), bytes.size());
    uint32_t riffSize = 0;
    if (!in.Match("RIFF") || !in.U32(riffSize) || !in.Match("WAVE")) {
        why = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    const uint8_t* tag;
    uint32_t size = 0;
    while ((tag = in.Take(4)) && in.U32(size)) {
        // sox and espeak write 0xFFFFFFFF-ish sizes when streaming; clamp to what is there.
        platform::ByteCursor body = in.Sub(std::min<size_t>(size, in.Left()));
        const size_t n = body.Size();
        if (!std::memcmp(tag, "fmt ", 4) && n >= 16) {
            uint16_t format = 0, bits = 0;
            body.U16(format);
            body.U16(pcm.channels);
            body.U32(pcm.rate);
            body.Skip(6);
            body.U16(bits);
            if (format != 1 || bits != 16) {
                why = "not 16-bit PCM";
                return false;
            }
            haveFormat = true;
        } else if (!std::memcmp(tag, "data", 4) && haveFormat) {
            pcm.samples.resize(n / 2);
            body.Read(pcm.samples.data(), pcm.samples.size() * 2);
            return pcm.channels > 0;
        }
        in.Skip(n & 1);
    }
    why = "no data chunk";
    return false;
}

std::vector<uint8_t> MakeWav(const SPcm& pcm) {
    std::vector<uint8_t> out;
    platform::ByteWriter put(out);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    put.Bytes("RIFF");
    put.U32(36 + dataBytes);
    put.Bytes("WAVEfmt ");
    put.U32(16);
    put.U16(1);
    put.U16(pcm.channels);
    put.U32(pcm.rate);
    put.U32(pcm.rate * pcm.channels * 2);
    put.U16(static_cast<uint16_t>(pcm.channels * 2));
    put.U16(16);
    put.Bytes("data");
    put.U32(dataBytes);
    put.Bytes(pcm.samples.data(), dataBytes);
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
    ogg_stream_init(&stream, static_cast<int>(serial));
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    AppendPages(stream, out, true);

    const size_t frames = pcm.samples.size() / pcm.channels;
    const size_t chunk = 4096;
    for (size_t at = 0;; at += chunk) {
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
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}
