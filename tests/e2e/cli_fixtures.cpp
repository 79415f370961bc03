/*
 * Writes test input files to disk: raw bytes, packed archives, compressed save files, script files
 * and small 24-bit BMPs. Each writer builds its bytes in memory, mostly through the engine's own
 * builders, and hands them to WriteFile, which creates any missing parent folders first.
 */
#include "cli_fixtures.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "file/pack_writer.h"
#include "file/zip_buffer.h"
#include "script/adv_script_file.h"
#include "script/variable_store.h"

namespace cli_fixtures {
namespace {

// Appends the low `bytes` bytes of value, least significant first; for example value 62 with 4
// bytes gives 3E 00 00 00.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, so no folder is created for it.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<SPackInput> inputs;
    for (const auto& [name, contents] : entries)
        inputs.push_back({name, std::vector<uint8_t>(contents.begin(), contents.end())});
    std::vector<uint8_t> archive;
    BuildPackArchive(inputs, archive);
    WriteFile(path, archive);
}

// The file is the payload's length as 4 little-endian bytes, followed by the encoded payload.
void WriteSaveFile(const std::string& path, const std::vector<uint8_t>& payload) {
    CZipBuffer zip;
    zip.SetEncodeSource(payload.data(), uint32_t(payload.size()));
    zip.Encode(9);
    std::vector<uint8_t> file(4 + zip.GetEncodedSize());
    for (int i = 0; i < 4; ++i) file[size_t(i)] = uint8_t(payload.size() >> (8 * i));
    std::memcpy(file.data() + 4, zip.GetEncoded(), zip.GetEncodedSize());
    WriteFile(path, file);
}

// The store starts with every number 0 and every text empty; only the raw size field and the
// file's length are changed afterwards.
std::vector<uint8_t> StorePayload(int32_t numbers, int32_t texts, size_t raw, size_t trailing) {
    std::vector<uint8_t> payload = BuildSavePayload(std::vector<int32_t>(size_t(numbers)),
                                                    std::vector<std::string>(size_t(texts)));
    // Puts raw, little-endian, into bytes 8 to 11, where the payload keeps its raw size; raw = 8
    // gives 08 00 00 00.
    for (int i = 0; i < 4; ++i) payload[8 + i] = uint8_t(raw >> (8 * i));  // rawSize
    // Adds raw zero bytes for the raw block, then trailing zero bytes after it.
    payload.resize(payload.size() + raw + trailing);
    return payload;
}

void WriteScript(const std::string& path, const std::vector<CAdvCommand>& records) {
    std::vector<uint8_t> bytes;
    // The header holds the record count, then the records follow in the given order.
    AppendAdvScriptHeader(bytes, uint32_t(records.size()));
    for (const CAdvCommand& record : records) AppendAdvCommand(bytes, record);
    WriteFile(path, bytes);
}

void WriteBmp(const std::string& path, int32_t width, int32_t height, uint32_t compression) {
    constexpr uint32_t kHeaders = 54;
    // Six bytes for the two 3-byte pixels, padded to eight because a BMP row is a multiple of four
    // bytes.
    const std::vector<uint8_t> pixels = {0, 0, 255, 0, 0, 255, 0, 0};  // one row of two
    std::vector<uint8_t> bmp = {'B', 'M'};
    // The file size field is 54 + 8 = 62, whatever width and height claim.
    PutLE(bmp, kHeaders + uint32_t(pixels.size()), 4);
    PutLE(bmp, 0, 4);
    PutLE(bmp, kHeaders, 4);
    PutLE(bmp, 40, 4);
    PutLE(bmp, uint32_t(width), 4);
    PutLE(bmp, uint32_t(height), 4);
    PutLE(bmp, 1, 2);
    PutLE(bmp, 24, 2);
    PutLE(bmp, compression, 4);
    PutLE(bmp, uint32_t(pixels.size()), 4);
    // Four zero fields finish the 40-byte info header: its size, both resolutions and both colour
    // counts.
    for (int i = 0; i < 4; ++i) PutLE(bmp, 0, 4);
    bmp.insert(bmp.end(), pixels.begin(), pixels.end());
    WriteFile(path, bmp);
}

}  // namespace cli_fixtures
