// Condition texts: any bytes must evaluate without reading or writing past a buffer or
// below the parser's stacks. The first bytes set a few variables so that substituted
// values (negative ones included) take part.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_cursor.h"
#include "platform/log.h"
#include "script/check_condition.h"
#include "script/variable_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetLogLevel(platform::LogLevel::Error);
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    static CVariableStore* store = [] {
        auto* created = new CVariableStore;
        created->SetIntCount(1000);
        return created;
    }();

    platform::ByteCursor in(data, size);
    for (int32_t i = 0; i < 4; ++i) {
        int32_t value = 0;
        if (!in.I32(value)) return 0;
        store->Int(i) = value;       // FLG[0..3]
        store->Int(50 + i) = value;  // VAR[0..3]
    }
    CCheckCondition check;
    check.SetVarStore(store, 50);
    check.SetFlagStore(store, 0);
    const size_t left = in.Left();
    check.IsCondition(std::string(reinterpret_cast<const char*>(in.Take(left)), left));
    return 0;
}
