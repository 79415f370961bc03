// Choice history: (id, length, text) records to the end of the file.
#include "script/choice_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CChoiceHistory::Entry> entries;
    CChoiceHistory::Parse(data, size, entries);
    return 0;
}
