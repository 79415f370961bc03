// The WAV decoder on arbitrary bytes: open, then every read path (looping and not, across
// the end, after seeks). The first byte picks the seek position and read size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_work_dir.h"
#include "platform/log.h"
#include "sound/wave_file_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        FuzzEnterWorkDir();
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const uint8_t control = data[0];
    // A plain write: the durable replace of FuzzWriteFile syncs to disk on every input.
    std::FILE* file = std::fopen("fuzz.wav", "wb");
    if (!file) std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    CWaveFileDecoder decoder;
    if (!decoder.Open("fuzz.wav")) return 0;
    decoder.GetLength();
    decoder.Tell();
    std::vector<uint8_t> buffer(1 + (control & 0x0F) * 97);
    bool ended = false;
    for (int pass = 0; pass < 3; ++pass) {
        const uint32_t got = decoder.Read(buffer.data(), uint32_t(buffer.size()), pass == 1, ended);
        if (got > buffer.size()) __builtin_trap();
        decoder.Seek(uint32_t(control >> 4) * 37 * uint32_t(pass + 1));
        decoder.Tell();
    }
    return 0;
}
