// Script files from outside: the store must refuse damaged data without reading past it,
// and every file it accepts must come back unchanged through Save and through the text form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/log.h"
#include "script/adv_command_control.h"
#include "script/adv_script_file.h"
#include "script_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetLogLevel(platform::LogLevel::Error);
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});

    CAdvCommandControl store;
    if (!store.LoadFromMemory(data, size, "fuzz.txt")) return 0;
    for (int i = 0; i < store.GetCount(); ++i) {
        const CAdvCommand* record = store.GetAt(i);
        if (store.Find(record->id) == nullptr || record->id == 0) std::abort();
    }

    std::vector<CAdvCommand> records;
    const AdvScriptReadResult read = ReadAdvScript(data, size, records);
    if (!read.ok) std::abort();  // the store accepted what the reader refused
    std::vector<uint8_t> image;
    AppendAdvScriptHeader(image, uint32_t(records.size()));
    for (const CAdvCommand& record : records) AppendAdvCommand(image, record);
    const bool exact = read.textsExact && read.trailingBytes == 0;
    if (exact && (image.size() != size || !std::equal(image.begin(), image.end(), data)))
        std::abort();

    std::vector<CAdvCommand> parsed;
    std::vector<ScriptTextError> errors;
    if (!ParseScriptText(PrintScriptText(records), parsed, errors) || !(parsed == records))
        std::abort();
    return 0;
}
