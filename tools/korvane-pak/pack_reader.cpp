/*
 * Reads a packed container held in a byte vector. ParsePackContainer checks the header, then
 * either hands the index that follows it to ParsePackIndex (an archive) or reads the one record of
 * a single packed file. StreamPackEntry then inflates one entry's block in 64 KiB pieces and
 * passes each piece to a sink. It relies on EntryPlainSize both to bound-check the block and to
 * read the plain size that the block's 4-byte trailer announces. A block is a zlib stream whose
 * first three bytes go through CZipBuffer::Scramble before inflating, followed by that trailer.
 */
#include "pack_reader.h"

#include <zlib.h>

#include "file/file.h"
#include "file/zip_buffer.h"

bool ParsePackContainer(const std::vector<uint8_t>& bytes, SPackContainer& out, std::string& why) {
    // Reset first, so a failed parse never leaves entries from an earlier container in out.
    out = SPackContainer{};
    platform::ByteCursor in(bytes.data(), bytes.size());
    PackKind kind;
    uint32_t value = 0;
    // value is the index size for an archive and the name length for a single packed file.
    if (!ReadPackHeader(in, kind, value)) {
        why = in.IsOverrun() ? "shorter than the 14-byte header"
                             : "no ZOFAPACK4A or ZOFAPACK4S header";
        return false;
    }
    out.single = kind == PackKind::Single;
    if (!out.single) {
        // Left() counts the bytes after the header, so this check keeps ParsePackIndex inside
        // bytes.
        if (value > in.Left()) {
            why = "index size " + std::to_string(value) + " runs past the end of the file";
            return false;
        }
        return ParsePackIndex(bytes.data() + kPackHeaderSize, value, out.entries, &why);
    }
    SPackEntry entry;
    // A single packed file holds exactly one record, whose name is value bytes long.
    if (value > kPackMaxNameBytes || !ReadPackRecord(in, value, entry)) {
        why = "name length " + std::to_string(value) + " is too long or runs past the end";
        return false;
    }
    out.entries.push_back(std::move(entry));
    return true;
}

bool StreamPackEntry(const std::vector<uint8_t>& bytes, const SPackEntry& entry,
                     const std::function<bool(const uint8_t*, size_t)>& sink, std::string& why) {
    if (!entry.usable) {
        why = "name too long for the game's reader";
        return false;
    }
    uint32_t plain = 0;
    // A block needs its 4-byte trailer and at least one stream byte, so fewer than 5 bytes is
    // refused, as is any block that EntryPlainSize finds outside the file.
    if (!EntryPlainSize(bytes, entry, plain) || entry.size < 5) {
        why = "block lies outside the file";
        return false;
    }
    if (plain > kMaxResourceSize) {
        why = "announces " + std::to_string(plain) + " bytes; the game reads at most " +
              std::to_string(kMaxResourceSize);
        return false;
    }
    // Only the three scrambled bytes are copied; the rest is read where it lies.
    const uint8_t* block = bytes.data() + entry.offset;
    // bytes is const, so the head is unscrambled in a copy. The copy is keyed by the whole block
    // size.
    uint8_t head[3] = {block[0], block[1], block[2]};
    CZipBuffer::Scramble(head, entry.size);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        why = "zlib cannot start";
        return false;
    }
    std::vector<uint8_t> piece(1u << 16);
    uint64_t produced = 0;
    int rc = Z_OK;
    // The trailer is not part of the zlib stream, so it is never fed to inflate.
    const uint32_t streamSize = entry.size - 4;
    for (uint32_t fed = 0; rc == Z_OK;) {
        // Input is refilled only once zlib has used it all. For size 1000, streamSize is 996: the
        // 3 head bytes go first (fed 3), then block+3 with 993 bytes (fed 996).
        if (stream.avail_in == 0 && fed < streamSize) {
            // The unscrambled head first, then the block itself.
            const bool inHead = fed < sizeof head;
            stream.next_in = inHead ? head + fed : const_cast<uint8_t*>(block) + fed;
            stream.avail_in = inHead ? uInt(sizeof head - fed) : uInt(streamSize - fed);
            fed += stream.avail_in;
        }
        stream.next_out = piece.data();
        stream.avail_out = uInt(piece.size());
        rc = inflate(&stream, Z_NO_FLUSH);
        const size_t got = piece.size() - stream.avail_out;
        produced += got;
        // This is checked before the sink is called, so the piece that overflows never reaches it.
        if (produced > plain) {
            why = "block holds more than the " + std::to_string(plain) + " bytes it announces";
            rc = Z_DATA_ERROR;
        } else if (got && !sink(piece.data(), got)) {
            why = "cannot be written";
            rc = Z_ERRNO;
        } else if (rc == Z_BUF_ERROR && stream.avail_in == 0 && fed >= streamSize) {
            why = "block does not decode (cut short)";
        } else if (rc == Z_BUF_ERROR) {
            rc = Z_OK;  // no progress this round; more input follows
        } else if (rc != Z_OK && rc != Z_STREAM_END) {
            why = "block does not decode";
        }
    }
    inflateEnd(&stream);
    // Only a complete stream passes. Fewer bytes than the trailer announces is still accepted.
    return rc == Z_STREAM_END;
}

bool EntryPlainSize(const std::vector<uint8_t>& bytes, const SPackEntry& entry, uint32_t& plain) {
    // offset is checked first, so bytes.size() - offset cannot wrap around.
    if (entry.size < 4 || entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset)
        return false;
    const uint8_t* trailer = bytes.data() + entry.offset + entry.size - 4;
    // The trailer is little-endian.
    plain = uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 |
            uint32_t(trailer[3]) << 24;
    return true;
}
