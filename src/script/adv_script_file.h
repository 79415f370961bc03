// The binary script file: a 19-byte magic, a record count and the records, all
// little-endian. Reading checks every length against the data, so a damaged file is
// refused instead of read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/adv_command.h"

constexpr char kAdvScriptMagic[] = "RADUVER_OVOVIRADA2";  // 18 characters and a NUL
constexpr size_t kAdvScriptMagicSize = 19;
constexpr size_t kAdvScriptHeaderSize = kAdvScriptMagicSize + 4;
// Fixed part of a record, and the smallest whole record (33 empty texts).
constexpr size_t kAdvRecordFixedSize = 212;
constexpr size_t kAdvRecordTextCount = 1 + CAdvCommand::kStrCount;
constexpr size_t kAdvRecordMinSize = kAdvRecordFixedSize + kAdvRecordTextCount * 5;

struct AdvScriptReadResult {
    bool ok = false;
    // Why the data was refused (empty when ok).
    std::string problem;
    // False when some text did not end in its only NUL (an inner NUL, or a last byte that
    // was not NUL): reading keeps the text up to its first NUL, so such a file does not
    // come back byte for byte when written again.
    bool textsExact = true;
    // Bytes after the last record (not part of the script; ignored).
    size_t trailingBytes = 0;
};

// Reads every record of a script file image into records (emptied first). Records keep
// the ids the file gives them, 0 included. On failure records is left empty.
AdvScriptReadResult ReadAdvScript(const uint8_t* data, size_t size,
                                  std::vector<CAdvCommand>& records);

// Writing: the header, then each record in list order. A text is written up to its first
// NUL, as its length + 1, its bytes and one NUL.
void AppendAdvScriptHeader(std::vector<uint8_t>& out, uint32_t count);
void AppendAdvCommand(std::vector<uint8_t>& out, const CAdvCommand& record);
