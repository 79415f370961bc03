// List files: the first byte picks how many fields are asked for, the rest is the file.
#include "file/text_field_reader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t count = data[0] % 8;
    CTextFieldReader reader;
    reader.OpenBytes(data + 1, size - 1);
    std::vector<std::string> fields;
    size_t lines = 0;
    while (!reader.IsEnd() && reader.ReadFields(count, fields))
        if (++lines > size) __builtin_trap();  // every line consumes input
    return 0;
}
