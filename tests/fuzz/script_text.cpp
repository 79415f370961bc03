// The text form korvane-script reads from authors: any text is either refused with errors
// or gives records that print and read back unchanged.
#include "script_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    if (!ParseScriptText(std::string(reinterpret_cast<const char*>(data), size), records, errors)) {
        if (errors.empty()) std::abort();  // refused without saying why
        return 0;
    }
    std::vector<CAdvCommand> again;
    if (!ParseScriptText(PrintScriptText(records), again, errors) || !(again == records))
        std::abort();
    return 0;
}
